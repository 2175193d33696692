// Backups of the database file: SQLite's online backup into "Sicherung", the newest ten kept, a journal set aside, a restore.
#include "core/localfile/backups.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/db/connection.h"
#include "core/db/database_location.h"
#include "core/db/write_under_way.h"
#include "core/schema/schema.h"
#include "platform/file_claim.h"
#include "platform/replacement_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace core::localfile {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The stem a database's backups are named by: "TarvLogs" for TarvLogs.db, the
// whole name for any other ("Firma.sqlite"), so that Firma.db and
// Firma.sqlite beside each other never take each other's backups.
QString stemOf(const QString &databasePath)
{
    const QFileInfo file(databasePath);
    return file.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 ? file.completeBaseName() : file.fileName();
}

// The name's stem for a moment: "TarvLogs-20240131-142500".
QString stampedName(const QString &databasePath, const QDateTime &when)
{
    return stemOf(databasePath) + when.toString(QStringLiteral("-yyyyMMdd-HHmmss"));
}

// A backup of the database: its stem, the moment, an optional "-N" for a
// second one in the same second, and ".db".
QRegularExpression backupPattern(const QString &databasePath)
{
    return QRegularExpression(QStringLiteral("^%1-(\\d{8})-(\\d{6})(-\\d+)?\\.db$").arg(QRegularExpression::escape(stemOf(databasePath))),
                              QRegularExpression::CaseInsensitiveOption);
}

// Any copy the backup folder keeps of the database: a backup, a file set
// aside with its journal, a replaced file.
QRegularExpression copyPattern(const QString &databasePath)
{
    return QRegularExpression(QStringLiteral("^%1-\\d{8}-\\d{6}(-vorgefunden|-ersetzt)?(-\\d+)?\\.db$")
                                  .arg(QRegularExpression::escape(stemOf(databasePath))),
                              QRegularExpression::CaseInsensitiveOption);
}

// stem in folder, or stem-2, stem-3, ... so that no name with any of the
// extensions is taken: no copy ever replaces another.
QString freeStem(const QString &folder, const QString &stem, const QStringList &extensions)
{
    for (int n = 1;; ++n) {
        const QString candidate = folder + QLatin1Char('/') + stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (std::none_of(extensions.cbegin(), extensions.cend(),
                         [&](const QString &extension) {
                             const QFileInfo taken(candidate + extension);
                             return taken.exists() || taken.isSymLink();
                         }))
            return candidate;
    }
}

QString makeBackupFolder(const QString &databasePath)
{
    const QString folder = backupFolderOf(databasePath);
    if (QDir().mkpath(folder))
        return folder;
    const QFileInfo taken(folder);
    const QString reason = taken.exists() && !taken.isDir()
                             ? QStringLiteral("Dort liegt eine Datei dieses Namens; sie wird nicht angetastet. Bitte sie umbenennen.")
                             : QStringLiteral("Im Ordner „%1“ darf nichts angelegt werden.").arg(native(taken.absolutePath()));
    throw common::Error(QStringLiteral("Der Ordner „%1“ kann nicht angelegt werden: %2").arg(native(folder), reason));
}

void removeDatabaseFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Copies the database that source has open into target (the engine's online
// copy: a consistent state even while other connections read it). The copy
// is written under a temporary name and takes target's name once it is whole.
void onlineCopy(db::Connection &source, const QString &target)
{
    const QString temporary = target + QStringLiteral(".tmp");
    removeDatabaseFile(temporary);
    QString failure;
    try {
        source.copyInto(temporary);
    } catch (const common::Error &e) {
        failure = e.text();
    }
    if (failure.isEmpty() && platform::moveIntoPlace(temporary, target, failure))
        return;
    removeDatabaseFile(temporary);
    throw common::Error(QStringLiteral("„%1“ wurde nicht geschrieben: %2").arg(native(target), failure));
}

void copyAside(const QString &source, const QString &target)
{
    QString reason;
    if (!platform::copyWhole(source, target, reason))
        throw common::Error(QStringLiteral("„%1“ wurde nicht nach „%2“ kopiert: %3").arg(native(source), native(target), reason));
}

// Which backups stay after a new one: the newest kBackupsKept, the newest of
// each of the last kDailyBackupDays days and of each of the last
// kWeeklyBackupWeeks weeks, and always the one just made. Then, while
// together they take more than kBackupFolderBytes, the oldest go, but never
// the newest kBackupsAlwaysKept. "Newest" is by when each file was written,
// not by its name: a name given by a clock that was once ahead ranks no backup
// above the one just made.
void thinOut(const QString &databasePath, const QString &justMade, const QDateTime &now)
{
    const QString folder = backupFolderOf(databasePath);
    QList<QFileInfo> backups;
    for (const QString &name : backupsOf(databasePath))
        backups.append(QFileInfo(folder + QLatin1Char('/') + name));
    QSet<QString> kept{QFileInfo(justMade).fileName()};
    QSet<QDate> daysSeen;
    QSet<QPair<int, int>> weeksSeen;
    const QDate today = now.date();
    qint64 bytes = 0;
    // Newest first.
    for (qsizetype i = backups.size() - 1, rank = 0; i >= 0; --i, ++rank) {
        const QFileInfo &backup = backups.at(i);
        const QDate day = backup.lastModified().date();
        int year = 0;
        const int week = day.weekNumber(&year);
        const bool newDay = !daysSeen.contains(day);
        const bool newWeek = !weeksSeen.contains({year, week});
        daysSeen.insert(day);
        weeksSeen.insert({year, week});
        if (rank < kBackupsKept || (newDay && day.daysTo(today) < kDailyBackupDays)
            || (newWeek && day.daysTo(today) < 7 * kWeeklyBackupWeeks))
            kept.insert(backup.fileName());
    }
    QList<QFileInfo> stay;
    for (const QFileInfo &backup : backups) {
        if (kept.contains(backup.fileName())) {
            stay.append(backup);
            bytes += backup.size();
        } else {
            QFile::remove(backup.filePath());
        }
    }
    for (qsizetype i = 0; bytes > kBackupFolderBytes && i + kBackupsAlwaysKept < stay.size(); ++i) {
        if (stay.at(i).fileName() == QFileInfo(justMade).fileName())
            continue;
        bytes -= stay.at(i).size();
        QFile::remove(stay.at(i).filePath());
    }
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
void checkRestorable(db::Connection &con)
{
    const QStringList problems = con.integrityProblems(db::Connection::Depth::Full);
    if (!problems.isEmpty())
        throw common::Error(QStringLiteral("„%1“ ist beschädigt: %2").arg(native(con.database()), problems.join(QStringLiteral("; "))));
    for (const schema::TableDef *table : schema::allTables())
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
    QFileInfoList files = QDir(backupFolderOf(databasePath)).entryInfoList(QDir::Files, QDir::Name);
    files.removeIf([&](const QFileInfo &file) { return !pattern.match(file.fileName()).hasMatch(); });
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    QStringList names;
    for (const QFileInfo &file : files)
        names.append(file.fileName());
    return names;
}

bool isCopyOf(const QString &copyPath, const QString &databasePath)
{
    return copyPattern(databasePath).match(QFileInfo(copyPath).fileName()).hasMatch();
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

QString backUpDatabase(db::Connection &con, const QDateTime &when)
{
    const QString databasePath = con.database();
    const QString target = freeStem(makeBackupFolder(databasePath), stampedName(databasePath, when), {QStringLiteral(".db")})
                           + QStringLiteral(".db");
    // The same rule as every other output: "Sicherung" may be a link, and a
    // name in it may already be taken by what no backup may replace.
    const QString refusal = common::outputTargetRefusal(target, common::ProgramFiles{});
    if (!refusal.isEmpty())
        throw common::Error(QStringLiteral("„%1“ wurde nicht geschrieben: %2").arg(native(target), refusal));
    onlineCopy(con, target);
    thinOut(databasePath, target, when);
    return target;
}

std::optional<QString> setAsideJournal(const QString &databasePath, const QDateTime &when)
{
    const QString journal = databasePath + QStringLiteral("-journal");
    if (!QFileInfo(databasePath).isFile() || !isLiveJournal(journal))
        return std::nullopt;
    // Another program that has the file open may be writing: its journal is
    // the one of a write under way, not of one interrupted.
    const auto writeUnderWay = [&] { return platform::isClaimed(databasePath) || db::writeUnderWay(databasePath); };
    if (writeUnderWay())
        return std::nullopt;
    QString fileCopy;
    QString journalCopy;
    try {
        const QString stem = freeStem(makeBackupFolder(databasePath), stampedName(databasePath, when) + QStringLiteral("-vorgefunden"),
                                      {QStringLiteral(".db"), QStringLiteral(".journal")});
        fileCopy = stem + QStringLiteral(".db");
        journalCopy = stem + QStringLiteral(".journal");
        copyAside(databasePath, fileCopy);
        copyAside(journal, journalCopy);
    } catch (const common::Error &e) {
        // A write that began or ended while the copies were made: its journal
        // went with it, or was never an interrupted one. The copies are of nothing.
        if (!isLiveJournal(journal) || writeUnderWay()) {
            for (const QString &copy : {fileCopy, journalCopy}) {
                if (!copy.isEmpty())
                    QFile::remove(copy);
            }
            return std::nullopt;
        }
        throw common::Error(QStringLiteral("Neben der Datenbankdatei „%1“ liegt das Journal eines unterbrochenen Schreibvorgangs, "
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

QString restoreDatabase(const QString &backupPath, const QString &databasePath, const QDateTime &when, BackupOrigin origin)
{
    if (db::isServerLocation(databasePath))
        throw common::Error(QStringLiteral("Eine Datenbank auf einem Datenbankserver wird nicht aus einer Sicherungsdatei ersetzt, "
                                   "sondern auf dem Server mit pg_restore."));
    if (origin == BackupOrigin::ThisDatabase && !isCopyOf(backupPath, databasePath))
        throw common::Error(QStringLiteral("„%1“ ist nach ihrem Namen keine Sicherung von „%2“; die Datenbank bleibt, wie sie war. Soll sie "
                                   "trotzdem an ihre Stelle treten, „--force“ angeben.")
                        .arg(native(backupPath), native(databasePath)));
    // A program that has the file open would go on with the old file's rows
    // (on Windows the system refuses the move itself).
    if (platform::isClaimed(databasePath))
        throw common::Error(QStringLiteral("„%1“ ist in einem anderen Programm geöffnet (Aufzeichnung Heizung oder tarvlog). Bitte diese "
                                   "Programme schließen und die Wiederherstellung wiederholen; die Datenbank bleibt, wie sie war.")
                        .arg(native(databasePath)));
    db::Connection backup;
    backup.setDatabase(backupPath);
    backup.open(db::Access::ReadOnly);
    checkRestorable(backup);

    QString replaced;
    QString replacedJournal;
    const QString journal = databasePath + QStringLiteral("-journal");
    const bool hadBackupFolder = QFileInfo(backupFolderOf(databasePath)).isDir();
    if (QFileInfo(databasePath).isFile()) {
        const QString stem = freeStem(makeBackupFolder(databasePath), stampedName(databasePath, when) + QStringLiteral("-ersetzt"),
                                      {QStringLiteral(".db"), QStringLiteral(".journal")});
        replaced = stem + QStringLiteral(".db");
        copyAside(databasePath, replaced);
        if (QFileInfo::exists(journal)) {
            replacedJournal = stem + QStringLiteral(".journal");
            copyAside(journal, replacedJournal);
        }
    }
    // A refused restore replaced nothing: no copy may be named as if it had.
    const auto takeBackCopies = [&](bool keepJournal = false) {
        if (!replaced.isEmpty())
            QFile::remove(replaced);
        if (!keepJournal && !replacedJournal.isEmpty())
            QFile::remove(replacedJournal);
        if (!hadBackupFolder)
            QDir().rmdir(backupFolderOf(databasePath));
    };
    const QString restored = databasePath + QStringLiteral(".wiederhergestellt");
    try {
        onlineCopy(backup, restored);
    } catch (const common::Error &) {
        takeBackCopies();
        throw;
    }
    // The old file's journal would be played back into the restored one: it
    // goes first. A move that fails after it puts it back from its copy.
    const bool journalRemoved = QFileInfo::exists(journal);
    if (journalRemoved && !QFile::remove(journal)) {
        QFile::remove(restored);
        takeBackCopies();
        throw common::Error(QStringLiteral("„%1“ lässt sich nicht entfernen; die Datenbank bleibt, wie sie war.").arg(native(journal)));
    }
    QString reason;
    if (!platform::moveIntoPlace(restored, databasePath, reason)) {
        QFile::remove(restored);
        // The journal's copy stays when it cannot be put back: it holds what the file lacks.
        takeBackCopies(journalRemoved && !QFile::copy(replacedJournal, journal));
        while (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw common::Error(QStringLiteral("„%1“ wurde nicht ersetzt: %2. Schließen Sie „Aufzeichnung Heizung“ und die anderen "
                                   "Programme, die die Datenbank geöffnet haben, und stellen Sie die Sicherung dann "
                                   "erneut wieder her. Die Datenbank ist unverändert.")
                        .arg(native(databasePath), reason));
    }
    return replaced;
}

} // namespace core::localfile
