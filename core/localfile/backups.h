// Backups of the database file: the "Sicherung" folder beside it, its copies, the ten kept, setting a journal aside, restoring.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::localfile {

// Which backups the folder keeps after each new one (see the README): the
// newest ten, one a day for two weeks, one a week for two months, and within
// the size below at least the newest three.
constexpr int kBackupsKept = 10;
constexpr int kDailyBackupDays = 14;
constexpr int kWeeklyBackupWeeks = 9;
constexpr qint64 kBackupFolderBytes = qint64(2) * 1024 * 1024 * 1024;
constexpr int kBackupsAlwaysKept = 3;

// The folder "Sicherung" beside the database file.
QString backupFolderOf(const QString &databasePath);

// The backups of a database file, oldest first by when each was written: the
// database's name without ".db" (another suffix stays: "Firma.sqlite"),
// "-YYYYMMDD-HHMMSS", "-N" for a second one in the same second, and ".db"
// ("TarvLogs-20240131-142500.db").
QStringList backupsOf(const QString &databasePath);
// Whether a file is one of the copies the backup folder keeps of this
// database: a backup, a file set aside with its journal, a replaced file.
bool isCopyOf(const QString &copyPath, const QString &databasePath);
// The newest of them; empty when there is none.
QString newestBackupOf(const QString &databasePath);
// The day of the newest backup, taken from its name.
std::optional<QDate> newestBackupDay(const QString &databasePath);

// Copies the open database file of con with the engine's online copy into
// the backup folder, named by when (never replacing a file there): into a
// temporary file, which takes its name only once it is whole. Then thins the
// folder out as kBackupsKept and the rules beside it say; the new backup always stays. Returns the backup's path; throws core::common::Error naming the cause.
QString backUpDatabase(db::Connection &con, const QDateTime &when);

// A journal of an interrupted write beside a database file (not yet
// opened) is played back into it at the first read, whether it belongs to
// this file or to another that lay there before. When there is one, the file
// and the journal are copied as they are into the backup folder
// ("...-vorgefunden.db" and "...-vorgefunden.journal", a name under which
// SQLite never takes the journal for the copy's own). Returns what to tell
// the user, or nothing without a journal; throws core::common::Error when the copies
// fail (the file is then not to be opened).
std::optional<QString> setAsideJournal(const QString &databasePath, const QDateTime &when);

// Whether a restore takes only a copy of this database (by its name), or any
// whole database of this program, on the user's word.
enum class BackupOrigin { ThisDatabase, Any };

// Puts the backup in the database's place: the backup must be a whole
// database of this program and, unless origin says Any, one of this
// database's copies; what it replaces (with a journal beside it) is
// first copied into the backup folder as "...-ersetzt.db". Returns the path
// of that copy (empty when there was no file to replace); throws core::common::Error
// naming the cause, with the database file left as it was.
QString restoreDatabase(const QString &backupPath, const QString &databasePath, const QDateTime &when,
                        BackupOrigin origin = BackupOrigin::ThisDatabase);

} // namespace core::localfile
