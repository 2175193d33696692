// Backups of the database file: the "Sicherung" folder beside it, its copies, the ten kept, setting a journal aside, restoring.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace core {

// How many backups the folder keeps; the oldest beyond them are removed.
constexpr int kBackupsKept = 10;

// The folder "Sicherung" beside the database file.
QString backupFolderOf(const QString &databasePath);

// The backups of a database file, oldest first: the database's base name,
// "-YYYYMMDD-HHMMSS" and ".db" ("TarvLogs-20240131-142500.db").
QStringList backupsOf(const QString &databasePath);
// The newest of them; empty when there is none.
QString newestBackupOf(const QString &databasePath);
// The day of the newest backup, taken from its name.
std::optional<QDate> newestBackupDay(const QString &databasePath);

// Copies the open database db (the file databasePath) with SQLite's online
// backup into the backup folder, named by when: into a temporary file there,
// which takes its name only once it is whole. Then removes the oldest beyond
// kBackupsKept. Returns the backup's path; throws core::Error naming the cause.
QString backUpDatabase(sqlite3 *db, const QString &databasePath, const QDateTime &when);

// A journal of an interrupted write beside a database file (not yet
// opened) is played back into it at the first read, whether it belongs to
// this file or to another that lay there before. When there is one, the file
// and the journal are copied as they are into the backup folder
// ("...-vorgefunden.db" and "...-vorgefunden.journal", a name under which
// SQLite never takes the journal for the copy's own). Returns what to tell
// the user, or nothing without a journal; throws core::Error when the copies
// fail (the file is then not to be opened).
std::optional<QString> setAsideJournal(const QString &databasePath, const QDateTime &when);

// The user's message for a damaged file: the problems found, the newest
// backup and how to put it back.
QString damagedFileMessage(const QString &databasePath, const QString &problems);

// Puts the backup in the database's place: the backup must be a whole
// database of this program; what it replaces (with a journal beside it) is
// first copied into the backup folder as "...-ersetzt.db". Returns the path
// of that copy (empty when there was no file to replace); throws core::Error
// naming the cause, with the database file left as it was.
QString restoreDatabase(const QString &backupPath, const QString &databasePath, const QDateTime &when);

} // namespace core
