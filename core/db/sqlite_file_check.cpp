// The full integrity check on a read-only connection of its own, interrupted when stopped.
#include "core/db/sqlite_file_check.h"

#include <sqlite3.h>

namespace core::db {

// Read by hand, not with a regular expression: this runs on the full check's
// thread, and a regular expression leaves state of that thread behind whose
// cleanup, when the thread ends, crashed the Windows build.
int readFailureCode(const QString &problem)
{
    const QLatin1String marker("unable to get the page. error code=");
    const qsizetype at = problem.indexOf(marker);
    if (at < 0)
        return 0;
    const qsizetype from = at + marker.size();
    qsizetype to = from;
    while (to < problem.size() && problem.at(to) >= QLatin1Char('0') && problem.at(to) <= QLatin1Char('9'))
        ++to;
    bool read = false;
    const int code = QStringView(problem).sliced(from, to - from).toInt(&read);
    if (!read)
        return 0;
    const int primary = code & 0xFF;
    return primary == SQLITE_IOERR || primary == SQLITE_NOMEM || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? code : 0;
}

std::optional<QStringList> FileIntegrityCheck::run()
{
    sqlite3 *db = nullptr;
    if (openGivingWay(m_path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, m_giveWay) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 5000);
    {
        const QMutexLocker lock(&m_mutex);
        if (m_giveWay.stopped) {
            sqlite3_close(db);
            return std::nullopt;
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
            if (readFailureCode(line) != 0)
                break;
            if (line != QLatin1String("ok"))
                problems << line;
        }
        complete = rc == SQLITE_DONE;
    }
    sqlite3_finalize(stmt);
    {
        const QMutexLocker lock(&m_mutex);
        m_db = nullptr;
    }
    sqlite3_close(db);
    if (!complete)
        return std::nullopt;
    return problems;
}

void FileIntegrityCheck::stop()
{
    const QMutexLocker lock(&m_mutex);
    m_giveWay.stopped = true;
    if (m_db)
        sqlite3_interrupt(m_db);
}

} // namespace core::db
