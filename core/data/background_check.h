// The full integrity check of a database file on a second, read-only connection in a thread of its own.
#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QThread;
struct sqlite3;

namespace core {

// SQLite's integrity_check compares every index with its table, which the
// quick check at opening leaves out: on a large file it takes seconds, so it
// runs beside the program, and what must not run on a damaged file (a write)
// waits for its answer.
class BackgroundCheck {
public:
    // Starts the check; answered runs on the check's thread with its problems
    // (empty when the file is whole).
    BackgroundCheck(const QString &path, std::function<void(const QStringList &)> answered);
    // Stops a check still running and waits for its thread.
    ~BackgroundCheck();
    BackgroundCheck(const BackgroundCheck &) = delete;
    BackgroundCheck &operator=(const BackgroundCheck &) = delete;

    // Waits for the answer: the problems found, empty when the file is whole
    // or the check could not run to its end (the quick check has passed).
    QStringList result();

private:
    void run(const QString &path);

    QMutex m_mutex;
    sqlite3 *m_db = nullptr;   // while the check runs, under m_mutex
    bool m_stopped = false;    // under m_mutex
    QStringList m_problems;    // written by the thread, read after it ended
    std::function<void(const QStringList &)> m_answered;
    std::unique_ptr<QThread> m_thread;
};

} // namespace core
