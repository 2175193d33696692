// The full integrity check on its own read-only connection and thread, stopped when the program no longer waits for it.
#include "core/data/background_check.h"

#include <QThread>
#include <sqlite3.h>

namespace core {

BackgroundCheck::BackgroundCheck(const QString &path, std::function<void(const QStringList &)> answered)
    : m_answered(std::move(answered))
{
    m_thread.reset(QThread::create([this, path] { run(path); }));
    m_thread->start(QThread::LowPriority);
}

BackgroundCheck::~BackgroundCheck()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopped = true;
        if (m_db)
            sqlite3_interrupt(m_db);
    }
    m_thread->wait();
}

QStringList BackgroundCheck::result()
{
    m_thread->wait();
    return m_problems;
}

void BackgroundCheck::run(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    {
        const QMutexLocker lock(&m_mutex);
        if (m_stopped) {
            sqlite3_close(db);
            return;
        }
        m_db = db;
    }
    QStringList problems;
    sqlite3_stmt *stmt = nullptr;
    bool complete = false;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(5)", -1, &stmt, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            if (line != QLatin1String("ok"))
                problems << line;
        }
        // A check that was stopped or could not read the file says nothing about it.
        complete = rc == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    {
        const QMutexLocker lock(&m_mutex);
        m_db = nullptr;
    }
    sqlite3_close(db);
    if (complete) {
        m_problems = problems;
        if (m_answered)
            m_answered(m_problems);
    }
}

} // namespace core
