// The full check of a database file on a read-only connection of its own, which another thread may stop.
#pragma once

#include "core/db/reads_first.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

namespace core::db {

// SQLite's integrity_check compares every index with its table, which the
// quick check at opening leaves out: on a large file it takes seconds, so it
// runs on a thread of its own, on a connection of its own, and waits while
// the program reads.
class FileIntegrityCheck {
public:
    explicit FileIntegrityCheck(QString path) : m_path(std::move(path)) {}
    FileIntegrityCheck(const FileIntegrityCheck &) = delete;
    FileIntegrityCheck &operator=(const FileIntegrityCheck &) = delete;

    // Runs the check on the calling thread: the problems found, at most five
    // (none when the file is whole), or nothing when it was stopped or could
    // not read the file to its end, which says nothing about the file.
    std::optional<QStringList> run();
    // From any thread: ends a run in progress, and makes a later run return at once.
    void stop();
    // From any thread: the run no longer gives way to the program's reads,
    // because something waits for its answer.
    void hurry() { m_giveWay.hurried = true; }

private:
    QString m_path;
    QMutex m_mutex;
    sqlite3 *m_db = nullptr;   // while a run reads, under m_mutex
    // Also what stop() said: set under m_mutex, so that a run that opens
    // after it returns at once and one that opened is interrupted.
    GiveWay m_giveWay;
};

// The code of a page that SQLite's check could not read from the disk ("Page 7: unable to get the
// page. error code=266"), or 0 for a line about the file's content. A failed read says nothing about
// the file: told as damage, it would send the user to a backup with a whole file in place.
int readFailureCode(const QString &problem);

} // namespace core::db
