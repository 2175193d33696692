// Prints how long dbHeader takes to open and to move from log to log with dbData following,
// over a database of 1,000 logs with 1,000 lines each; and what the damage check
// at opening costs on a database of 100 logs with 10,000 lines each.
#include "core/data/data_module.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Builds a fresh database in dir holding logs logs of lines lines each and returns its path; ids
// are the row number zero-padded to 36 digits.
QString fill(const QTemporaryDir &dir, int logs, int lines)
{
    const QString path = testsupport::makeDatabase(dir);
    // The numbers are joined in, not put in with arg(): printf's "%036d" would read as a place marker.
    const QString n = QString::number(lines);
    testsupport::execSql(path, QStringLiteral(
        "BEGIN;"
        "WITH RECURSIVE h(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM h WHERE i < ") + QString::number(logs - 1) + QStringLiteral(") "
        "INSERT INTO LogHeader (site_id, boiler_serial, program_name, start_date, end_date, log_status) "
        "SELECT printf('%036d', i), 'TV-1234', 'Estrich', '2018-05-24', '2018-06-24', 0 FROM h;"
        "WITH RECURSIVE l(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM l WHERE i < ") + QString::number(logs * lines - 1) + QStringLiteral(") "
        "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time) "
        "SELECT printf('%036d', i), printf('%036d', i / ") + n + QStringLiteral("), 20, 18, NULL, '2018-05-24', '14:30:00' FROM l;"
        "COMMIT;"));
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const int logs = 1000;
    const int lines = 1000;
    QElapsedTimer timer;
    timer.start();
    const QString path = fill(dir, logs, lines);
    out << "database: " << logs << " logs x " << lines << " lines, made in " << timer.elapsed() << " ms\n";

    core::data::TDM dm;
    timer.restart();
    // The connection is opened by hand, apart from dbHeader and dbData, so that each of the three
    // steps is timed alone.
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
    // 200 moves from the first log stay within the 1,000 logs; each move is timed, then dbData is
    // checked to have followed with the new log's 1,000 lines.
    for (int i = 0; i < 200; ++i) {
        timer.restart();
        dm.dbHeader.next();
        moves << timer.nsecsElapsed() / 1e6;
        if (dm.dbData.recordCount() != lines) {
            out << "unexpected line count " << dm.dbData.recordCount() << "\n";
            return 1;
        }
    }
    // Sorted so that the median is at index 100 of 200 and the maximum is last.
    std::sort(moves.begin(), moves.end());
    double sum = 0;
    for (double m : moves)
        sum += m;
    out << "move dbHeader to the next log with dbData re-read (200 moves): mean " << sum / moves.size() << " ms, median "
        << moves.at(moves.size() / 2) << " ms, max " << moves.last() << " ms\n";

    QTemporaryDir bigDir;
    // 100 logs x 10,000 lines: 1,000,000 lines, as many as the first database, in fewer logs.
    const QString big = fill(bigDir, 100, 10000);
    out << "database: 100 logs x 10000 lines, " << QFileInfo(big).size() / (1024 * 1024) << " MiB\n";
    const auto pragmaTime = [&](const char *pragma) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(big.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        QElapsedTimer t;
        t.start();
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        const double ms = t.nsecsElapsed() / 1e6;
        sqlite3_close(db);
        return ms;
    };
    // The first pass reads the file from the disk, the later ones from the cache.
    for (int round = 1; round <= 3; ++round) {
        // A new Connection each round so that its opening check runs anew; it is closed before the
        // bare connections open the file.
        core::db::Connection con;
        con.setDatabase(big);
        timer.restart();
        con.open();
        const double open = timer.nsecsElapsed() / 1e6;
        con.close();
        out << "round " << round << ": connection open with its damage check " << open << " ms; PRAGMA quick_check "
            << pragmaTime("PRAGMA quick_check") << " ms; PRAGMA integrity_check " << pragmaTime("PRAGMA integrity_check") << " ms\n";
    }
    return 0;
}
