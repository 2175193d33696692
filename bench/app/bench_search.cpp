// The main window on 10,000 logs (10 lines each, with their run figures): the time of each keystroke
// in the search field until the list shows its rows (goal 50 ms), and of "Geräte" until its table is
// filled (goal 200 ms), on the engine the tests run against. Run it as it is (a local file), and with
// TARV_TEST_ENGINE=postgresql and TARV_TEST_PG_ENV naming a test server's connection file.
#include "app/log_search_bar.h"
#include "app/main_window.h"
#include "bench/app/many_logs.h"
#include "core/data/data_module.h"
#include "tests/support/test_support.h"
#include "units/units_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <algorithm>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    testsupport::useGermanSettings();
    QTemporaryDir dir;
    const int logs = 10000;
    QElapsedTimer timer;
    timer.start();
    const QString location = testsupport::makeDatabase(dir);
    bench::fillLogs(location, logs, 10);
    out << (testsupport::onServer() ? "server" : "file") << ": " << logs << " logs of 10 lines with their run figures, made in "
        << timer.elapsed() << " ms\n";
    out.flush();

    core::data::TDM dm;
    TForm1 form;
    form.setDataModule(&dm);
    form.setDatabasePath(location);
    form.resize(1200, 700);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QLineEdit *search = form.searchBar->searchEdit;
    search->setFocus();
    // Each key as the user types it, then Esc; the list is requeried before the key returns.
    const QString typed = QStringLiteral("lindenweg 4");
    double worst = 0;
    for (const QChar key : typed) {
        timer.restart();
        QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(key), Qt::NoModifier);
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        out << "  \"" << search->text() << "\": " << dm.dbHeader.recordCount() << " logs, " << QString::number(ms, 'f', 1) << " ms\n";
    }
    timer.restart();
    QTest::keyClick(search, Qt::Key_Escape);
    QApplication::processEvents();
    const double cleared = timer.nsecsElapsed() / 1e6;
    out << "  Esc: " << dm.dbHeader.recordCount() << " logs, " << QString::number(cleared, 'f', 1) << " ms\n";
    out << "search: slowest keystroke " << QString::number(std::max(worst, cleared), 'f', 1) << " ms (goal 50 ms)\n";

    // "Geräte" as its action opens it: the overview read and the table filled.
    double units = 1e12;
    int rows = 0;
    for (int run = 0; run < 3; ++run) {
        timer.restart();
        UnitsDialog dialog(dm, &form);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        QApplication::processEvents();
        units = std::min(units, timer.nsecsElapsed() / 1e6);
        rows = dialog.Grid->rowCount();
    }
    out << "Geräte: " << rows << " units, opened in " << QString::number(units, 'f', 1) << " ms (best of 3; goal 200 ms)\n";
    return 0;
}
