// Prints how long the details dialog takes to open on a log of 100,000 lines and to show its chart.
#include "core/data/data_module.h"
#include "details/details_dialog.h"
#include "tests/common/test_support.h"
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

namespace {

// One log of `lines` lines, one a minute, a message every 50th line, with a
// second log beside it; the set temperature climbs in steps, the boiler follows.
QString fill(const QTemporaryDir &dir, int lines)
{
    const QString path = testsupport::makeDatabase(dir);
    testsupport::execSql(path, QStringLiteral(
        "INSERT INTO LogHeader (site_id, site_name, log_status) VALUES ('other', 'Nebenan', 0), ('big', 'Großbaustelle', 0);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time) "
        "SELECT 'r' || i, 'big', "
        "  CASE WHEN i % 50 = 0 THEN NULL ELSE 20 + 5 * ((i / 2000) % 9) END, "
        "  CASE WHEN i % 50 = 0 THEN NULL ELSE 18 + 5 * ((i / 2000) % 9) - (i % 2000) / 400 END, "
        "  CASE WHEN i % 50 = 0 THEN 'Brenner ein' END, "
        "  date('2024-03-01', '+' || (i / 1440) || ' days'), time(((i % 1440) * 60), 'unixepoch') "
        "FROM n;").arg(lines - 1));
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const int lines = 100000;
    const QString path = fill(dir, lines);

    core::TDM dm;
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

    out << "log of " << lines << " lines, " << dialog->Series1->count() << " chart points per series\n"
        << "reading the log's lines (dbData follows dbHeader): " << read << " ms\n"
        << "details dialog created and shown with its grid:    " << opened << " ms\n"
        << "\"Grafik\" selected, both series filled:             " << filled << " ms\n"
        << "chart drawn:                                       " << shown - filled << " ms\n"
        << "dialog opened and chart shown:                     " << opened + shown << " ms (goal: under 1000 ms)\n";
    delete dialog;
    return 0;
}
