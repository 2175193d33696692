// A database with one big log of the benchmarks' own making, one line a minute, written by SQLite itself.
#pragma once

#include "tests/support/test_support.h"

#include <QString>
#include <QTemporaryDir>

namespace benchlog {

// The log "big" of `lines` lines (i from 0), one a minute from firstMinute on
// 2024-03-01 00:00; the other parts are SQL expressions of i. extraHeaders
// are further LogHeader rows "(site_id, site_name, log_status)". Returns the database path.
inline QString fill(const QTemporaryDir &dir, int lines, const QString &setTemp, const QString &boilerTemp,
                    const QString &message, int firstMinute = 0, const QString &extraHeaders = {})
{
    const QString path = testsupport::makeDatabase(dir);
    testsupport::execSql(path, QStringLiteral(
        "INSERT INTO LogHeader (site_id, site_name, log_status) VALUES %1('big', 'Großbaustelle', 0);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
        "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time) "
        "SELECT 'r' || i, 'big', %3, %4, %5, "
        "  date('2024-03-01', '+' || ((%6 + i) / 1440) || ' days'), time((((%6 + i) % 1440) * 60), 'unixepoch') "
        "FROM n;")
        .arg(extraHeaders.isEmpty() ? QString() : extraHeaders + QStringLiteral(", "))
        .arg(lines - 1)
        .arg(setTemp, boilerTemp, message)
        .arg(firstMinute));
    return path;
}

} // namespace benchlog
