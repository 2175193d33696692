// The window program's start: on a file of 10,000 logs with their run figures, the time from the main
// window's show to its list painted and to the keys Down, End and Home answered (goal 0.5 s); then on
// a 1 GB file (those logs and a few big ones, made once and kept in the temporary folder) the reads
// of the list and of a small and a big log's lines while the full check runs beside them, against the
// same reads after it ended, with a pause between rounds (goal: no read slower).
//   bench_start [--big FILE | --no-big]   (the big file's place, made there when missing; or the start alone)
#include "app/main_window.h"
#include "bench/app/many_logs.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/db/create_database.h"
#include "core/db/sqlite_file_check.h"
#include "core/localfile/background_check.h"
#include "tests/support/test_support.h"
#include "widgets/db_grid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <ctime>
#include <vector>

namespace {

QTextStream out(stdout);

QString ms(double value)
{
    return QString::number(value, 'f', 1) + QStringLiteral(" ms");
}

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Notes when a widget has painted itself with its table object holding rows.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *widget, const core::data::TableObject &rows) : m_rows(rows) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_rows.recordCount() > 0)
            painted = true;
        return false;
    }

private:
    const core::data::TableObject &m_rows;
};

// Runs the event loop until the watched list has painted again; the time it took from timer's start.
double untilPainted(PaintWatch &watch, const QElapsedTimer &timer)
{
    watch.painted = false;
    while (!watch.painted) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (timer.elapsed() > 60000)
            return -1;
    }
    return elapsedMs(timer);
}

// One start of the window program as start-up makes it, on location.
void startWindow(const QString &location, const QString &run)
{
    QElapsedTimer timer;
    timer.start();
    core::data::TDM dm;
    TForm1 form;
    form.setDataModule(&dm);
    form.setDatabasePath(location);
    const double made = elapsedMs(timer);
    PaintWatch watch(form.DBGrid1->viewport(), dm.dbHeader);
    timer.restart();
    form.showMaximized();
    const double shown = elapsedMs(timer);
    const double painted = untilPainted(watch, timer);
    out << "  " << run << ": window made " << ms(made) << ", show() returned after " << ms(shown) << ", list of "
        << dm.dbHeader.recordCount() << " logs painted after " << ms(painted);
    form.DBGrid1->setFocus();
    for (const auto &[key, name] : {std::pair{Qt::Key_Down, "Down"}, std::pair{Qt::Key_End, "End"}, std::pair{Qt::Key_Home, "Home"}}) {
        QElapsedTimer keyTimer;
        keyTimer.start();
        QTest::keyClick(form.DBGrid1, key);
        const double answered = untilPainted(watch, keyTimer);
        out << ", " << name << " " << ms(answered) << " (row " << dm.dbHeader.currentIndex() + 1 << ")";
    }
    out << ", usable " << ms(elapsedMs(timer)) << " after show()\n";
    out.flush();
}

// The big file: 10,000 short logs and big logs of 2,000,000 lines each until it holds 1 GB.
// Made under a temporary name and renamed once whole, so that a run broken off leaves none to reuse.
void makeBigFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString making = path + QStringLiteral(".making");
    QFile::remove(making);
    core::db::createDatabase(making);
    bench::fillLogs(making, 10000, 10);
    core::db::Connection con;
    con.setDatabase(making);
    con.open();
    for (int log = 0; QFileInfo(making).size() < 1000LL * 1000 * 1000; ++log) {
        const QString id = QStringLiteral("big-%1").arg(log);
        con.beginTransaction();
        core::db::Statement header(con, QStringLiteral(
            "INSERT INTO LogHeader (site_id, site_name, site_address, reference, created_by, boiler_serial, program_name,"
            " start_date, end_date, log_status) VALUES (?1, 'Großbaustelle', 'Ringstraße 1', ?1, 'Meier', 'TV-99', 'Estrich',"
            " '2025-01-01', '2025-03-01', 0)"));
        header.bind(1, id);
        header.execute();
        // One line a minute with a message now and then, as a long run writes them.
        core::db::Statement lines(con, QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999999)"
            " INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time)"
            " SELECT ?1 || '-' || i, ?1, 20 + i / 50000, 18 + (i * 7) % 23, CASE WHEN i % 997 = 0 THEN 'Stromausfall' END,"
            " date('2025-01-01', '+' || (i / 1440) || ' days'), time(i % 1440 * 60, 'unixepoch') FROM n"));
        lines.bind(1, id);
        lines.execute();
        con.commit();
        out << "  " << id << ": file " << QFileInfo(making).size() / (1024 * 1024) << " MB\n";
        out.flush();
    }
    con.close();
    if (!QFile::rename(making, path))
        throw core::common::Error(QStringLiteral("Die Datei %1 lässt sich nicht umbenennen.").arg(making));
}

struct Reads {
    std::vector<double> list, small, big;
    std::vector<double> bigCpu;   // the reading thread's own processor time for the big log
};

// The calling thread's processor time: what a read costs itself, apart from waiting for a processor.
double threadCpuMs()
{
#ifdef Q_OS_LINUX
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
#else
    return 0;
#endif
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

double worst(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// A user's pause between two actions, in milliseconds.
constexpr unsigned long kPause = 500;

// One round of reads as the window and its dialogs make them: the list read anew, a short log's lines, a big log's lines.
void readRound(core::data::TDM &dm, Reads &reads, int round, int bigLogs)
{
    // The list is read with a short log current, as a read of the list reads the current log's lines too.
    QElapsedTimer timer;
    timer.start();
    dm.dbHeader.moveTo(round * 37 % 9999 + 1);
    if (dm.dbData.recordCount() != 10)
        throw core::common::Error(QStringLiteral("a short log holds %1 lines").arg(dm.dbData.recordCount()));
    reads.small.push_back(elapsedMs(timer));
    timer.restart();
    dm.dbHeader.reread();
    reads.list.push_back(elapsedMs(timer));
    timer.restart();
    const double cpu = threadCpuMs();
    dm.dbHeader.moveTo(10000 + round % bigLogs);
    if (dm.dbData.recordCount() != 2000000)
        throw core::common::Error(QStringLiteral("a big log holds %1 lines").arg(dm.dbData.recordCount()));
    reads.big.push_back(elapsedMs(timer));
    reads.bigCpu.push_back(threadCpuMs() - cpu);
}

void report(const char *what, const Reads &reads)
{
    out << "  " << what << ": " << reads.list.size() << " rounds; list " << ms(median(reads.list)) << " (worst " << ms(worst(reads.list))
        << "), short log " << ms(median(reads.small)) << " (worst " << ms(worst(reads.small)) << "), big log's 2,000,000 lines "
        << ms(median(reads.big)) << " (worst " << ms(worst(reads.big)) << "; its thread's processor time " << ms(median(reads.bigCpu)) << ")\n";
    out.flush();
}

void bigFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        out << "making " << path << " (once)\n";
        makeBigFile(path);
    }
    out << "1 GB file " << path << ": " << QFileInfo(path).size() / (1024 * 1024) << " MB\n";
    // Read whole once, so that each measurement finds the file in the system's cache alike.
    QElapsedTimer timer;
    timer.start();
    core::db::FileIntegrityCheck alone(path);
    alone.run();
    const double check = elapsedMs(timer);
    out << "  the full check alone: " << ms(check) << "\n";

    const int bigLogs = [&] {
        core::data::TDM dm;
        dm.openDatabase(path, core::db::Access::ReadOnly);
        return dm.dbHeader.recordCount() - 10000;
    }();

    // The reads are timed on one connection: without the check, while the
    // program's own background check runs over the file, and without it again.
    Reads after;
    Reads during;
    {
        core::data::TDM dm;
        timer.restart();
        dm.openDatabase(path);
        out << "  opened in " << ms(elapsedMs(timer));
        timer.restart();
        dm.awaitFullCheck();
        out << ", the full check's answer " << ms(elapsedMs(timer)) << " later\n";
        out.flush();
        int round = 0;
        for (; round < 4; ++round) {
            QThread::msleep(kPause);
            readRound(dm, after, round, bigLogs);
        }
        std::atomic<bool> ended = false;
        timer.restart();
        core::localfile::BackgroundCheck beside(path, [&](const QStringList &) { ended = true; });
        // The check reads on while the program is still, so the rounds come
        // with a user's pause between them. A round that ends after the check
        // counts as neither; after eight rounds the check finishes alone.
        while (!ended && during.list.size() < 8) {
            QThread::msleep(kPause);
            Reads one;
            readRound(dm, one, round++, bigLogs);
            if (ended)
                break;
            during.list.push_back(one.list.front());
            during.small.push_back(one.small.front());
            during.big.push_back(one.big.front());
            during.bigCpu.push_back(one.bigCpu.front());
        }
        beside.result();
        out << "  the full check beside the reads took " << ms(elapsedMs(timer)) << "\n";
        for (const int end = round + 4; round < end; ++round) {
            QThread::msleep(kPause);
            readRound(dm, after, round, bigLogs);
        }
    }
    report("reads without the check", after);
    report("reads during the check", during);
    out << "  during/without (median): list " << QString::number(median(during.list) / median(after.list), 'f', 2) << ", short log "
        << QString::number(median(during.small) / median(after.small), 'f', 2) << ", big log "
        << QString::number(median(during.big) / median(after.big), 'f', 2) << " (goal: none above 1)\n";
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::useGermanSettings();
    const QStringList args = QApplication::arguments();
    const int bigAt = int(args.indexOf(QStringLiteral("--big")));
    const QString big = bigAt > 0 && bigAt + 1 < args.size() ? args.at(bigAt + 1)
                                                              : QDir::temp().filePath(QStringLiteral("tarv-bench-start/TarvLogs-1GB.db"));
    try {
        QTemporaryDir dir;
        const QString location = testsupport::makeDatabase(dir);
        QElapsedTimer timer;
        timer.start();
        bench::fillLogs(location, 10000, 10);
        out << "10,000 logs of 10 lines with their run figures, made in " << timer.elapsed() << " ms; the window's start (goal: usable 500 ms after show())\n";
        out.flush();
        for (int run = 1; run <= 5; ++run)
            startWindow(location, QStringLiteral("run %1").arg(run));
        if (args.contains(QStringLiteral("--no-big")))
            return 0;
        bigFile(big);
        out << "the window's start on the 1 GB file\n";
        startWindow(big, QStringLiteral("run 1"));
    } catch (const std::exception &e) {
        out << "failed: " << core::common::errorText(e) << "\n";
        return 1;
    }
    return 0;
}
