// A database with one log of given lines (and a second log that must never show), for the details tests.
#pragma once

#include "tests/common/test_support.h"

#include <QStringList>

namespace detailsfixture {

// Each line is "set|boiler|message|date|time"; an empty part is an empty
// field; missing date and time parts default to 2024-03-05 and 10:00:00.
// The log "h1" holds the lines in the given order; "h2" follows it with lines
// of its own. Returns the database path.
inline QString makeLogDatabase(const QTemporaryDir &dir, const QStringList &lines)
{
    const QString path = testsupport::makeDatabase(dir);
    const auto sqlValue = [](const QString &part, bool number) {
        if (part.isEmpty())
            return QStringLiteral("NULL");
        return number ? part : QStringLiteral("'%1'").arg(QString(part).replace(QLatin1Char('\''), QStringLiteral("''")));
    };
    QString sql = QStringLiteral(
        "INSERT INTO LogHeader (site_id, site_name, log_status) VALUES ('h1', 'Baustelle Eins', 0), ('h2', 'Baustelle Zwei', 0);\n"
        "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time) VALUES "
        "('x1', 'h2', 99, 99, NULL, '2024-01-01', '01:00:00')");
    for (int i = 0; i < lines.size(); ++i) {
        QStringList parts = lines.at(i).split(QLatin1Char('|'));
        while (parts.size() < 5)
            parts.append(QString());
        if (parts.at(3).isEmpty())
            parts[3] = QStringLiteral("2024-03-05");
        if (parts.at(4).isEmpty())
            parts[4] = QStringLiteral("10:00:00");
        sql += QStringLiteral(", ('r%1', 'h1', %2, %3, %4, %5, %6)")
                   .arg(i)
                   .arg(sqlValue(parts.at(0), true), sqlValue(parts.at(1), true), sqlValue(parts.at(2), false),
                        sqlValue(parts.at(3), false), sqlValue(parts.at(4), false));
    }
    sql += QStringLiteral(", ('x2', 'h2', 98, 98, NULL, '2024-01-01', '02:00:00');");
    testsupport::execSql(path, sql);
    return path;
}

} // namespace detailsfixture
