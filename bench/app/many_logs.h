// Benchmark fixture: a database filled with many short logs, each with its run figures, as the main window lists them.
#pragma once

#include "core/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace bench {

// Adds logs logs of lines lines each ("log-000000" on), ten years of runs at
// varied sites and units, with their run figures, in one transaction.
inline void fillLogs(const QString &location, int logs, int lines)
{
    // Static, so the list is made once; names and addresses pick from it by log % 6 and (log / 7)
    // % 6.
    static const QStringList streets{QStringLiteral("Lindenweg"), QStringLiteral("Hauptstraße"), QStringLiteral("Schulstraße"),
                                     QStringLiteral("Am Markt"), QStringLiteral("Gartenweg"), QStringLiteral("Bahnhofstraße")};
    core::db::Connection con;
    con.setDatabase(location);
    con.open();
    con.beginTransaction();
    // Each statement is prepared once and reset before every row's bindings.
    core::db::Statement header(con, QStringLiteral(
        "INSERT INTO LogHeader (site_id, site_name, site_address, reference, created_by, boiler_serial, program_name,"
        " start_date, end_date, log_status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Estrich', ?7, ?8, ?9)"));
    core::db::Statement figures(con, QStringLiteral(
        "INSERT INTO RunFigures (site_id, run_seconds, run_days, fault_messages) VALUES (?1, 864000, 10, ?2)"));
    core::db::Statement line(con, QStringLiteral(
        "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time)"
        " VALUES (?1, ?2, 20, 18, NULL, ?3, '14:30:00')"));
    // Counts across all logs, so line ids never repeat: 2 logs of 10 lines give r0 to r19.
    int record = 0;
    for (int log = 0; log < logs; ++log) {
        const QString id = QStringLiteral("log-%1").arg(log, 6, 10, QLatin1Char('0'));
        // Starts are spread evenly over 3,653 days from 2016-01-01: with 10,000 logs, log 5,000
        // starts 1,826 days in.
        const QDate start = QDate(2016, 1, 1).addDays(log * 3653 / logs);
        header.reset();
        header.bind(1, id);
        // Log 100 gives "Gartenweg 4": 100 % 6 = 4 and 100 % 97 + 1 = 4.
        header.bind(2, QStringLiteral("%1 %2").arg(streets.at(log % streets.size())).arg(log % 97 + 1));
        header.bind(3, QStringLiteral("%1 %2\n%3 Stadt").arg(streets.at((log / 7) % streets.size())).arg(log % 50 + 1).arg(10000 + log % 900));
        header.bind(4, QStringLiteral("R-%1").arg(log));
        // Two logs in three are Meier's.
        header.bind(5, log % 3 ? QStringLiteral("Meier") : QStringLiteral("Schulz"));
        header.bind(6, QStringLiteral("TV-%1").arg(log % 30 + 1));
        header.bind(7, start.toString(Qt::ISODate));
        header.bind(8, start.addDays(14).toString(Qt::ISODate));
        // The status alternates 0 and 1 from log to log.
        header.bind(9, log % 2);
        header.execute();
        figures.reset();
        figures.bind(1, id);
        // fault_messages cycles 0 to 3.
        figures.bind(2, log % 4);
        figures.execute();
        for (int i = 0; i < lines; ++i) {
            line.reset();
            line.bind(1, QStringLiteral("r%1").arg(record++));
            line.bind(2, id);
            // Every line is dated on its log's start.
            line.bind(3, start.toString(Qt::ISODate));
            line.execute();
        }
    }
    // One commit for the whole fill, so the rows are written together.
    con.commit();
}

} // namespace bench
