// Prints how long the tab "Auswertung" takes to show the figures of a log of 1,000,000 lines, and the memory it takes on top of the loaded log.
#include "bench/details/big_log.h"
#include "core/analysis/log_figures.h"
#include "core/logs/stored_log_lines.h"
#include "core/data/data_module.h"
#include "details/details_dialog.h"
#include "details/figures_view.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <ctime>

namespace {

// As the unit writes a log (bench/import/make_log.py): one line a minute, the
// set temperature changing on every line, a message every 50th line.
QString fill(const QTemporaryDir &dir, int lines)
{
    // The index of the last line is spliced into all three expressions; with 1,000,000 lines it is
    // "999999", so only that line gets "Programm beendet" and no temperatures.
    const QString last = QString::number(lines - 1);
    return benchlog::fill(dir, lines,
                          QStringLiteral("CASE WHEN i % 50 = 0 OR i = %1 THEN NULL ELSE 20 + i % 40 END").arg(last),
                          QStringLiteral("CASE WHEN i % 50 = 0 OR i = %1 THEN NULL ELSE 18 + i % 40 END").arg(last),
                          QStringLiteral("CASE WHEN i = 0 THEN 'Programm gestartet' WHEN i = %1 THEN 'Programm beendet' "
                                         "WHEN i % 50 = 0 THEN 'Türe offen' END").arg(last),
                          435);
}

// Resident and peak resident memory in MB; -1 where the system does not tell.
double statusMegabytes(const char *field)
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Each field is one line, such as "VmRSS:    204800 kB". The number after the field name is
    // taken up to the first space and divided by 1024, which gives 200 MB for that example.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() / 1024.0;
    }
#else
    // Only Linux has the status file, so elsewhere the field goes unread and -1 tells the caller
    // that nothing was measured.
    Q_UNUSED(field);
#endif
    return -1;
}

// Writing "5" to clear_refs lets VmHWM count again from the present resident size. It returns
// false wherever that fails, and main then prints the peak as not measured instead of a figure
// that includes the log fill.
bool resetPeak()
{
#ifdef Q_OS_LINUX
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
#else
    return false;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::useGermanSettings();
    QTextStream out(stdout);
    QTemporaryDir dir;
    // The first argument, if given, is the line count. A non-number becomes 0 through toInt.
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    const QString path = fill(dir, lines);

    core::data::TDM dm;
    dm.openDatabase(path);
    if (!dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("big")))
        qFatal("log not found");
    auto *dialog = new Tfrm_displayLog(dm);
    dialog->setFixedSize(1820, 980);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        qFatal("dialog not shown");
    // Grabbing forces the dialog's first full paint, so the timing below covers only the switch to
    // the figures tab.
    dialog->grab();

    // The peak is reset and VmRSS is read after the dialog is already open on the log, so both
    // "more" figures count only what the figures tab adds.
    const bool peakReset = resetPeak();
    const double before = statusMegabytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    QTabBar *bar = dialog->PageControl1->tabBar();
    // Tab 2 is the one the output calls "Auswertung". The click starts the work, and the events
    // served and the grab of Figures1 make sure it is laid out and painted before the clock stops.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCoreApplication::processEvents();
    dialog->Figures1->grab();
    const qint64 shown = timer.elapsed();
    const qint64 shownCpu = qint64((std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    const double after = statusMegabytes("VmRSS:");
    const double peak = peakReset ? statusMegabytes("VmHWM:") : -1;

    // The figures on their own, each line read where the table object holds it.
    timer.restart();
    // The figures are worked out a second time, straight from dm.dbData and timed alone, which
    // shows how much of the time shown is the computation and how much is the table display.
    const core::analysis::LogFigures worked = core::analysis::logFigures(core::logs::StoredLogLines(dm.dbData));
    const qint64 computed = timer.elapsed();

    const details::FiguresView *figures = dialog->Figures1;
    out << "log of " << dm.dbData.recordCount() << " lines, the dialog open on it: " << qRound(before) << " MB resident\n"
        << "\"Auswertung\" selected, figures worked out and shown: " << shown << " ms wall, " << shownCpu
        << " ms CPU (goal: under 1000 ms; on a shared machine the CPU time varies less)\n"
        << "of which working the figures out: " << computed << " ms ("
        << worked.steps.count << " set steps)\n"
        << "memory after it: " << qRound(after) << " MB, " << qRound(after - before) << " MB more; peak while working: "
        << (peak < 0 ? QStringLiteral("not measured") : QStringLiteral("%1 MB more").arg(qRound(peak - before)))
        << " (goal: under 100 MB more)\n"
        << "rows: " << figures->stepsTable->rowCount() << " in the steps table, " << figures->messagesTable->rowCount()
        << " in the messages table; last step row: "
        << figures->stepsTable->item(figures->stepsTable->rowCount() - 1, 0)->text() << "\n"
        << "in the band: " << figures->inBandLabel->text() << ", interruptions: " << figures->interruptionsLabel->text() << "\n";
    delete dialog;
    return 0;
}
