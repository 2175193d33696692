// Prints how long the list of 1,000 logs takes to open and a 100,000-line log's lines to follow, on the engine the tests run against,
// and the program's resident memory on that log and after moving on to a short one (on Linux).
// Run it twice to compare: as it is (a local file), and with TARV_TEST_ENGINE=postgresql and
// TARV_TEST_PG_ENV naming the test server's connection file (a fresh database on the server).
#include "core/data/data_module.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

QString id(int i)
{
    return QStringLiteral("%1").arg(i, 36, 10, QLatin1Char('0'));
}

// 1,000 logs of 10 lines each and one log of 100,000 lines, the last one listed.
void fill(const QString &location, int logs, int bigLines)
{
    core::db::Connection con;
    con.setDatabase(location);
    con.open();
    con.beginTransaction();
    core::db::Statement header(con, QStringLiteral("INSERT INTO LogHeader (site_id, boiler_serial, program_name, start_date, end_date, log_status)"
                                               " VALUES (?1, 'TV-1234', 'Estrich', '2018-05-24', '2018-06-24', 0)"));
    core::db::Statement line(con, QStringLiteral("INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time)"
                                             " VALUES (?1, ?2, 20, 18, NULL, '2018-05-24', '14:30:00')"));
    int record = 0;
    for (int log = 0; log < logs; ++log) {
        header.reset();
        header.bind(1, id(log));
        header.execute();
        const int lines = log == logs - 1 ? bigLines : 10;
        for (int i = 0; i < lines; ++i) {
            line.reset();
            line.bind(1, id(record++));
            line.bind(2, id(log));
            line.execute();
        }
    }
    con.commit();
}

// The resident memory in MB as /proc tells it; -1 where there is no /proc.
long residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

double bestOf(int runs, const std::function<double()> &run)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    testsupport::useGermanSettings();
    QTemporaryDir dir;
    const int logs = 1000;
    const int bigLines = 100000;
    QElapsedTimer timer;
    timer.start();
    const QString location = testsupport::makeDatabase(dir);
    fill(location, logs, bigLines);
    out << (testsupport::onServer() ? "server" : "file") << ": " << logs << " logs, the last of " << bigLines << " lines, made in "
        << timer.elapsed() << " ms\n";

    core::data::TDM dm;
    dm.openDatabase(location, core::db::Access::ReadOnly);
    const double list = bestOf(5, [&] {
        QElapsedTimer t;
        t.start();
        dm.dbHeader.refresh();
        return t.nsecsElapsed() / 1e6;
    });
    out << "list of " << dm.dbHeader.recordCount() << " logs read anew (best of 5): " << list << " ms\n";
    const double details = bestOf(5, [&] {
        dm.dbHeader.first();
        QElapsedTimer t;
        t.start();
        dm.dbHeader.last();
        // The lines are read when they are first asked for, as the details dialog asks.
        dm.dbData.recordCount();
        return t.nsecsElapsed() / 1e6;
    });
    out << "moving to the " << dm.dbData.recordCount() << "-line log, its lines read (best of 5): " << details << " ms\n";
    const long onBig = residentMb();
    dm.dbHeader.first();
    out << "resident memory on that log: " << onBig << " MB, after moving on to a 10-line log: " << residentMb() << " MB\n";
    return 0;
}
