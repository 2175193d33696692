// Prints how long dbHeader takes to open and to move from log to log with dbData following,
// over a database of 1,000 logs with 1,000 lines each.
#include "core/data/data_module.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

namespace {

void fill(const QString &path, int logs, int lines)
{
    QFile schema(QStringLiteral(TARV_SCHEMA_SQL));
    schema.open(QIODevice::ReadOnly);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *header = nullptr;
    sqlite3_stmt *line = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO LogHeader (site_id, boiler_serial, program_name, start_date, end_date, log_status) "
                           "VALUES (?1, 'TV-1234', 'Estrich', '2018-05-24', '2018-06-24', 0)", -1, &header, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time) "
                           "VALUES (?1, ?2, 20, 18, NULL, '2018-05-24', '14:30:00')", -1, &line, nullptr);
    for (int h = 0; h < logs; ++h) {
        const QByteArray site = QByteArray::number(h).rightJustified(36, '0');
        sqlite3_bind_text(header, 1, site.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int l = 0; l < lines; ++l) {
            const QByteArray record = site + '-' + QByteArray::number(l);
            sqlite3_bind_text(line, 1, record.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, site.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TarvLogs.db"));
    const int logs = 1000;
    const int lines = 1000;
    QElapsedTimer timer;
    timer.start();
    fill(path, logs, lines);
    out << "database: " << logs << " logs x " << lines << " lines, made in " << timer.elapsed() << " ms\n";

    core::TDM dm;
    timer.restart();
    dm.con.setDatabase(path);
    dm.con.open();
    out << "connection open (schema check): " << timer.nsecsElapsed() / 1e6 << " ms\n";
    timer.restart();
    dm.dbHeader.open();
    out << "dbHeader open (" << dm.dbHeader.recordCount() << " rows): " << timer.nsecsElapsed() / 1e6 << " ms\n";
    timer.restart();
    dm.dbData.open();
    out << "dbData open (" << dm.dbData.recordCount() << " rows of the first log): " << timer.nsecsElapsed() / 1e6 << " ms\n";

    QList<double> moves;
    for (int i = 0; i < 200; ++i) {
        timer.restart();
        dm.dbHeader.next();
        moves << timer.nsecsElapsed() / 1e6;
        if (dm.dbData.recordCount() != lines) {
            out << "unexpected line count " << dm.dbData.recordCount() << "\n";
            return 1;
        }
    }
    std::sort(moves.begin(), moves.end());
    double sum = 0;
    for (double m : moves)
        sum += m;
    out << "move dbHeader to the next log with dbData re-read (200 moves): mean " << sum / moves.size() << " ms, median "
        << moves.at(moves.size() / 2) << " ms, max " << moves.last() << " ms\n";
    return 0;
}
