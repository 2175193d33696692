// Backups of the database file: SQLite's online backup into "Sicherung", the newest ten kept, a journal set aside, a restore.
#include "core/data/backups.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/data/connection.h"
#include "core/data/database_location.h"
#include "core/data/schema.h"
#include "core/data/sqlite_engine.h"
#include "platform/replacement_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace core {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString baseNameOf(const QString &databasePath)
{
    return QFileInfo(databasePath).completeBaseName();
}

// The name's stem for a moment: "TarvLogs-20240131-142500".
QString stampedName(const QString &databasePath, const QDateTime &when)
{
    return baseNameOf(databasePath) + when.toString(QStringLiteral("-yyyyMMdd-HHmmss"));
}

QRegularExpression backupPattern(const QString &databasePath)
{
    return QRegularExpression(QStringLiteral("^%1-(\\d{8})-\\d{6}\\.db$").arg(QRegularExpression::escape(baseNameOf(databasePath))),
                              QRegularExpression::CaseInsensitiveOption);
}

QString makeBackupFolder(const QString &databasePath)
{
    const QString folder = backupFolderOf(databasePath);
    if (!QDir().mkpath(folder))
        throw Error(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden.").arg(native(folder)));
    return folder;
}

void removeDatabaseFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Copies the database that source has open into target with SQLite's online
// backup: a consistent state even while other connections read it. The copy
// is written under a temporary name and takes target's name once it is whole.
void onlineCopy(sqlite3 *source, const QString &target)
{
    const QString temporary = target + QStringLiteral(".tmp");
    removeDatabaseFile(temporary);
    sqlite3 *copy = nullptr;
    QString failure;
    if (sqlite3_open_v2(temporary.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        failure = errorText(copy);
    } else if (sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source, "main")) {
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            failure = errorText(copy);
    } else {
        failure = errorText(copy);
    }
    sqlite3_close(copy);
    if (failure.isEmpty() && platform::moveIntoPlace(temporary, target, failure))
        return;
    removeDatabaseFile(temporary);
    throw Error(QStringLiteral("„%1“ wurde nicht geschrieben: %2").arg(native(target), failure));
}

void copyAside(const QString &source, const QString &target)
{
    QString reason;
    if (!platform::copyWhole(source, target, reason))
        throw Error(QStringLiteral("„%1“ wurde nicht nach „%2“ kopiert: %3").arg(native(source), native(target), reason));
}

void removeOldest(const QString &databasePath)
{
    const QStringList backups = backupsOf(databasePath);
    const QString folder = backupFolderOf(databasePath);
    for (qsizetype i = 0; i + kBackupsKept < backups.size(); ++i)
        QFile::remove(folder + QLatin1Char('/') + backups.at(i));
}

// Whether a journal would be played back: it begins with SQLite's journal
// header (an empty journal, or one whose header was zeroed, is done with).
bool isLiveJournal(const QString &journal)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QFile file(journal);
    return file.open(QIODevice::ReadOnly) && file.read(magic.size()) == magic;
}

// Checks that a file is a whole database of this program before it replaces one.
void checkRestorable(Connection &con)
{
    const QStringList problems = con.integrityProblems(Connection::Depth::Full);
    if (!problems.isEmpty())
        throw Error(QStringLiteral("„%1“ ist beschädigt: %2").arg(native(con.database()), problems.join(QStringLiteral("; "))));
    for (const TableDef *table : schema::allTables())
        con.checkTable(*table);
}

} // namespace

QString backupFolderOf(const QString &databasePath)
{
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/Sicherung");
}

QStringList backupsOf(const QString &databasePath)
{
    const QRegularExpression pattern = backupPattern(databasePath);
    QStringList names = QDir(backupFolderOf(databasePath)).entryList(QDir::Files, QDir::Name);
    names.removeIf([&](const QString &name) { return !pattern.match(name).hasMatch(); });
    return names;
}

QString newestBackupOf(const QString &databasePath)
{
    const QStringList backups = backupsOf(databasePath);
    return backups.isEmpty() ? QString() : backupFolderOf(databasePath) + QLatin1Char('/') + backups.last();
}

std::optional<QDate> newestBackupDay(const QString &databasePath)
{
    const QStringList backups = backupsOf(databasePath);
    if (backups.isEmpty())
        return std::nullopt;
    const QDate day = QDate::fromString(backupPattern(databasePath).match(backups.last()).captured(1), QStringLiteral("yyyyMMdd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString backUpDatabase(sqlite3 *db, const QString &databasePath, const QDateTime &when)
{
    const QString target = makeBackupFolder(databasePath) + QLatin1Char('/') + stampedName(databasePath, when) + QStringLiteral(".db");
    // The same rule as every other output: "Sicherung" may be a link, and a
    // name in it may already be taken by what no backup may replace.
    const QString refusal = outputTargetRefusal(target, ProgramFiles{});
    if (!refusal.isEmpty())
        throw Error(QStringLiteral("„%1“ wurde nicht geschrieben: %2").arg(native(target), refusal));
    onlineCopy(db, target);
    removeOldest(databasePath);
    return target;
}

std::optional<QString> setAsideJournal(const QString &databasePath, const QDateTime &when)
{
    const QString journal = databasePath + QStringLiteral("-journal");
    if (!QFileInfo(databasePath).isFile() || !isLiveJournal(journal))
        return std::nullopt;
    const QString stem = backupFolderOf(databasePath) + QLatin1Char('/') + stampedName(databasePath, when) + QStringLiteral("-vorgefunden");
    const QString fileCopy = stem + QStringLiteral(".db");
    const QString journalCopy = stem + QStringLiteral(".journal");
    try {
        makeBackupFolder(databasePath);
        copyAside(databasePath, fileCopy);
        copyAside(journal, journalCopy);
    } catch (const Error &e) {
        throw Error(QStringLiteral("Neben der Datenbankdatei „%1“ liegt das Journal eines unterbrochenen Schreibvorgangs, "
                                   "das beim Öffnen in die Datei zurückgespielt würde. Datei und Journal ließen sich nicht "
                                   "beiseitelegen, darum wird die Datenbank nicht geöffnet. %2")
                        .arg(native(databasePath), e.text()));
    }
    return QStringLiteral("Neben der Datenbankdatei „%1“ lag das Journal eines unterbrochenen Schreibvorgangs; es wurde beim "
                          "Öffnen in die Datei zurückgespielt. Gehörte es zu einer anderen Datei (etwa nach dem Zurückkopieren "
                          "einer Sicherung), fehlen jetzt Daten: Datei und Journal, wie sie vorgefunden wurden, liegen als "
                          "„%2“ und „%3“ bereit.")
        .arg(native(databasePath), native(fileCopy), native(journalCopy));
}

QString damagedFileMessage(const QString &databasePath, const QString &problems)
{
    // SQLite heads its findings with the schema's name, which says nothing to the user.
    static const QRegularExpression heading(QStringLiteral("\\*\\*\\* in database \\w+ \\*\\*\\*\\s*"));
    QString text = QStringLiteral("Die Datenbankdatei „%1“ ist beschädigt: %2.").arg(native(databasePath), QString(problems).remove(heading));
    const QString newest = newestBackupOf(databasePath);
    if (newest.isEmpty())
        return text + QStringLiteral(" Im Ordner „%1“ liegt keine Sicherung.").arg(native(backupFolderOf(databasePath)));
    return text + QStringLiteral(" Die neueste Sicherung ist „%1“. Zum Wiederherstellen das Programm schließen und "
                                 "„tarvlog restore \"%1\"“ ausführen; die beschädigte Datei wird dabei in den Ordner "
                                 "„Sicherung“ gelegt.")
                      .arg(native(newest));
}

QString restoreDatabase(const QString &backupPath, const QString &databasePath, const QDateTime &when)
{
    if (isServerLocation(databasePath))
        throw Error(QStringLiteral("Eine Datenbank auf einem Datenbankserver wird nicht aus einer Sicherungsdatei ersetzt, "
                                   "sondern auf dem Server mit pg_restore."));
    Connection backup;
    backup.setDatabase(backupPath);
    backup.open(Access::ReadOnly);
    checkRestorable(backup);

    QString replaced;
    QString replacedJournal;
    const QString journal = databasePath + QStringLiteral("-journal");
    const bool hadBackupFolder = QFileInfo(backupFolderOf(databasePath)).isDir();
    if (QFileInfo(databasePath).isFile()) {
        const QString stem = makeBackupFolder(databasePath) + QLatin1Char('/') + stampedName(databasePath, when) + QStringLiteral("-ersetzt");
        replaced = stem + QStringLiteral(".db");
        copyAside(databasePath, replaced);
        if (QFileInfo::exists(journal)) {
            replacedJournal = stem + QStringLiteral(".journal");
            copyAside(journal, replacedJournal);
        }
    }
    // A refused restore replaced nothing: no copy may be named as if it had.
    const auto takeBackCopies = [&](bool keepJournal = false) {
        QFile::remove(replaced);
        if (!keepJournal)
            QFile::remove(replacedJournal);
        if (!hadBackupFolder)
            QDir().rmdir(backupFolderOf(databasePath));
    };
    const QString restored = databasePath + QStringLiteral(".wiederhergestellt");
    try {
        onlineCopy(backup.handle(), restored);
    } catch (const Error &) {
        takeBackCopies();
        throw;
    }
    // The old file's journal would be played back into the restored one: it
    // goes first. A move that fails after it puts it back from its copy.
    const bool journalRemoved = QFileInfo::exists(journal);
    if (journalRemoved && !QFile::remove(journal)) {
        QFile::remove(restored);
        takeBackCopies();
        throw Error(QStringLiteral("„%1“ lässt sich nicht entfernen; die Datenbank bleibt, wie sie war.").arg(native(journal)));
    }
    QString reason;
    if (!platform::moveIntoPlace(restored, databasePath, reason)) {
        QFile::remove(restored);
        // The journal's copy stays when it cannot be put back: it holds what the file lacks.
        takeBackCopies(journalRemoved && !QFile::copy(replacedJournal, journal));
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw Error(QStringLiteral("„%1“ wurde nicht ersetzt: %2. Schließen Sie „Aufzeichnung Heizung“ und die anderen "
                                   "Programme, die die Datenbank geöffnet haben, und stellen Sie die Sicherung dann "
                                   "erneut wieder her. Die Datenbank ist unverändert.")
                        .arg(native(databasePath), reason));
    }
    return replaced;
}

} // namespace core
