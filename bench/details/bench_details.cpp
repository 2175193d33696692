// Prints how long the details dialog takes to open on a log of 100,000 lines (or --lines N), to show its chart, to redraw it per zoom and pan step and to move the read-out.
#include "bench/details/big_log.h"
#include "core/data/data_module.h"
#include "details/details_dialog.h"
#include "details/temperature_chart_view.h"
#include "tests/support/test_support.h"
#include "widgets/db_grid.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QLineSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QWheelEvent>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// One log of `lines` lines, one a minute, a message every 50th line, with a
// second log beside it; the set temperature climbs in steps, the boiler follows.
QString fill(const QTemporaryDir &dir, int lines)
{
    return benchlog::fill(dir, lines, QStringLiteral("CASE WHEN i % 50 = 0 THEN NULL ELSE 20 + 5 * ((i / 2000) % 9) END"),
                          QStringLiteral("CASE WHEN i % 50 = 0 THEN NULL ELSE 18 + 5 * ((i / 2000) % 9) - (i % 2000) / 400 END"),
                          QStringLiteral("CASE WHEN i % 50 = 0 THEN 'Brenner ein' END"), 0,
                          QStringLiteral("('other', 'Nebenan', 0)"));
}

// CPU time (mean and worst) and mean wall-clock time of `steps` runs of one
// step, each followed by the redraw it asks for (events served, then the
// chart painted at once). On a shared machine the CPU times vary less.
struct StepTimes {
    double meanCpuMs = 0;
    double worstCpuMs = 0;
    double meanWallMs = 0;
};

StepTimes timeSteps(details::TemperatureChartView *chart, int steps, const std::function<void(int)> &step)
{
    QElapsedTimer timer;
    qint64 wall = 0;
    std::clock_t cpu = 0;
    std::clock_t worst = 0;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        const std::clock_t cpuStart = std::clock();
        step(i);
        QCoreApplication::processEvents();
        chart->viewport()->repaint();
        const std::clock_t used = std::clock() - cpuStart;
        wall += timer.nsecsElapsed();
        cpu += used;
        worst = std::max(worst, used);
    }
    const double msPerClock = 1000.0 / CLOCKS_PER_SEC;
    return {cpu * msPerClock / steps, worst * msPerClock, wall / 1e6 / steps};
}

void send(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void wheel(QWidget *target, const QPoint &pos, int delta)
{
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

QString figure(const StepTimes &t)
{
    return QStringLiteral("CPU mean %1 ms, worst %2 ms; wall mean %3 ms")
        .arg(t.meanCpuMs, 0, 'f', 1)
        .arg(t.worstCpuMs, 0, 'f', 1)
        .arg(t.meanWallMs, 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::useGermanSettings();
    QTextStream out(stdout);
    QTemporaryDir dir;
    // --lines N: another length; /usr/bin/time -v then gives the dialog's
    // peak memory on that log, its grid and its chart.
    const QStringList args = app.arguments();
    const qsizetype linesOption = args.indexOf(QStringLiteral("--lines"));
    const int lines = linesOption > 0 && linesOption + 1 < args.size() ? args.at(linesOption + 1).toInt() : 100000;
    if (lines < 2)
        qFatal("--lines needs a number of at least 2");
    const QString path = fill(dir, lines);

    core::data::TDM dm;
    dm.openDatabase(path);
    QElapsedTimer timer;
    timer.start();
    if (!dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("big")))
        qFatal("log not found");
    const qint64 read = timer.elapsed();

    timer.restart();
    auto *dialog = new Tfrm_displayLog(dm);
    dialog->setFixedWidth(1820);
    dialog->setFixedHeight(980);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog))
        qFatal("dialog not shown");
    dialog->grab();
    const qint64 opened = timer.elapsed();

    timer.restart();
    QTabBar *bar = dialog->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    const qint64 filled = timer.elapsed();
    QCoreApplication::processEvents();
    dialog->Chart1->grab();
    const qint64 shown = timer.elapsed();
    const qsizetype drawnWhole = dialog->Series1->count();

    // Zoom and pan: each step changes the visible range and redraws the chart.
    details::TemperatureChartView *chart = dialog->Chart1;
    QWidget *viewport = chart->viewport();
    const QPoint middle = viewport->rect().center();
    const StepTimes zoomIn = timeSteps(chart, 20, [&](int) { wheel(viewport, middle, 120); });
    const QString zoomedRange = QStringLiteral("%1 to %2").arg(chart->visibleLow(), 0, 'f', 0).arg(chart->visibleHigh(), 0, 'f', 0);
    const StepTimes zoomOut = timeSteps(chart, 10, [&](int) { wheel(viewport, middle, -120); });
    const qreal zoomedSpan = chart->visibleHigh() - chart->visibleLow();
    send(viewport, QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::RightButton);
    const StepTimes pan = timeSteps(chart, 40, [&](int i) {
        send(viewport, QEvent::MouseMove, middle + QPoint(10 * (i + 1), 0), Qt::NoButton, Qt::RightButton);
    });
    send(viewport, QEvent::MouseButtonRelease, middle + QPoint(400, 0), Qt::RightButton, Qt::NoButton);
    const StepTimes leftDrag = timeSteps(chart, 1, [&](int) {
        send(viewport, QEvent::MouseButtonPress, middle - QPoint(300, 0), Qt::LeftButton, Qt::LeftButton);
        send(viewport, QEvent::MouseMove, middle + QPoint(300, 0), Qt::NoButton, Qt::LeftButton);
        send(viewport, QEvent::MouseButtonRelease, middle + QPoint(300, 0), Qt::LeftButton, Qt::NoButton);
    });
    const StepTimes whole = timeSteps(chart, 1, [&](int) { chart->showWhole(); });

    // The read-out over the whole log, then zoomed in: no redraw of the
    // chart, only the line and its box over the drawn layer.
    const int width = viewport->width();
    QCoreApplication::processEvents();
    viewport->repaint();
    const int layerPaints = chart->layerPaints();
    const StepTimes readOutWhole = timeSteps(chart, 400, [&](int i) {
        send(viewport, QEvent::MouseMove, QPoint(60 + (i * 7) % (width - 120), middle.y()), Qt::NoButton, Qt::NoButton);
    });
    const QString sample = chart->readOut().join(QStringLiteral(" | "));
    const int readOutLayerPaints = chart->layerPaints() - layerPaints;
    wheel(viewport, middle, 600);
    QCoreApplication::processEvents();
    const StepTimes readOutZoomed = timeSteps(chart, 400, [&](int i) {
        send(viewport, QEvent::MouseMove, QPoint(60 + (i * 7) % (width - 120), middle.y()), Qt::NoButton, Qt::NoButton);
    });

    out << "log of " << lines << " lines, " << chart->points().setTemp.size() << " chart points per series, "
        << drawnWhole << " of them drawn over the whole log\n"
        << "reading the log's lines (dbData follows dbHeader): " << read << " ms\n"
        << "details dialog created and shown with its grid:    " << opened << " ms\n"
        << "\"Grafik\" selected, both series filled:             " << filled << " ms\n"
        << "chart drawn:                                       " << shown - filled << " ms\n"
        << "dialog opened and chart shown:                     " << opened + shown << " ms (goal: under 1000 ms)\n"
        << "zoom in, one wheel notch each (20, down to " << zoomedRange << "): " << figure(zoomIn) << " (goal: under 50 ms)\n"
        << "zoom out, one wheel notch each (10, to a span of " << qRound(zoomedSpan) << "): " << figure(zoomOut) << "\n"
        << "pan by right drag, 10 pixels each (40):            " << figure(pan) << "\n"
        << "left drag over 600 pixels, zoom to the range:      " << figure(leftDrag) << "\n"
        << "back to the whole log:                             " << figure(whole) << "\n"
        << "read-out, one mouse move each (400), whole log:    " << figure(readOutWhole) << "\n"
        << "read-out, one mouse move each (400), zoomed:       " << figure(readOutZoomed) << "\n"
        << "chart drawn anew during the 400 read-out moves over the whole log: " << readOutLayerPaints << " times\n"
        << "read-out sample: " << sample << "\n";
    delete dialog;
    return 0;
}
