// The message for a damaged database file: what was found, and the backup to put back.
#include "core/localfile/damaged_file_message.h"

#include "core/db/damaged_file.h"
#include "core/localfile/backups.h"

#include <QDir>

namespace core::localfile {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The damage text gets one of two endings: where no backup lies, or the restore command for the
// newest backup, the one newestBackupOf finds by when each was written.
QString damagedFileMessage(const QString &databasePath, const QString &problems)
{
    const QString text = db::damagedFileText(databasePath, problems);
    const QString newest = newestBackupOf(databasePath);
    if (newest.isEmpty())
        return text + QStringLiteral(" Im Ordner „%1“ liegt keine Sicherung.").arg(native(backupFolderOf(databasePath)));
    // Both %1 in the text take the backup's path; each path is put in double quotes, so a path
    // with spaces reaches the command as one argument.
    return text + QStringLiteral(" Die neueste Sicherung ist „%1“. Zum Wiederherstellen das Programm schließen und "
                                 "„tarvlog restore \"%1\" --db \"%2\"“ ausführen; die beschädigte Datei wird dabei in den Ordner "
                                 "„Sicherung“ gelegt.")
                      .arg(native(newest), native(databasePath));
}

// Damage found only in the indexes names no backup: the records are whole, so the message points
// to the repair command instead of a restore.
QString indexDamageMessage(const QString &databasePath, const QString &problems)
{
    return db::damagedFileText(databasePath, problems)
         + QStringLiteral(" Beschädigt sind nur Suchverzeichnisse (Indizes), die Aufzeichnungen selbst sind vollständig. Bis zur "
                          "Reparatur wird nichts gespeichert. Zum Reparieren das Programm schließen und „tarvlog repair --db \"%1\"“ "
                          "ausführen: es legt zuerst eine Sicherung an und baut dann die Indizes neu auf.")
               .arg(native(databasePath));
}

} // namespace core::localfile
