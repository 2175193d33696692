// The full integrity check of a database file on a second, read-only connection in a thread of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QThread;

namespace core::db {
class FileIntegrityCheck;
} // namespace core::db

namespace core::localfile {

// The full check takes seconds on a large file, so it runs beside the program,
// and what must not run on a damaged file (a write) waits for its answer.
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
    void run();

    std::unique_ptr<db::FileIntegrityCheck> m_check;
    QStringList m_problems;    // written by the thread, read after it ended
    std::function<void(const QStringList &)> m_answered;
    std::unique_ptr<QThread> m_thread;
};

} // namespace core::localfile
