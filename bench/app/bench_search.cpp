// The main window on 10,000 logs (10 lines each, with their run figures): the time of each keystroke
// in the search field until the list shows its rows (goal 50 ms), and of "Geräte" until its table is
// filled (goal 200 ms), on the engine the tests run against. Run it as it is (a local file), and with
// TARV_TEST_ENGINE=postgresql and TARV_TEST_PG_ENV naming a test server's connection file.
#include "app/log_search_bar.h"
#include "app/main_window.h"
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

namespace {

const QStringList streets{QStringLiteral("Lindenweg"), QStringLiteral("Hauptstraße"), QStringLiteral("Schulstraße"),
                          QStringLiteral("Am Markt"), QStringLiteral("Gartenweg"), QStringLiteral("Bahnhofstraße")};

void fill(const QString &location, int logs, int lines)
{
    core::db::Connection con;
    con.setDatabase(location);
    con.open();
    con.beginTransaction();
    core::db::Statement header(con, QStringLiteral(
        "INSERT INTO LogHeader (site_id, site_name, site_address, reference, created_by, boiler_serial, program_name,"
        " start_date, end_date, log_status) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Estrich', ?7, ?8, ?9)"));
    core::db::Statement figures(con, QStringLiteral(
        "INSERT INTO RunFigures (site_id, run_seconds, run_days, fault_messages) VALUES (?1, 864000, 10, ?2)"));
    core::db::Statement line(con, QStringLiteral(
        "INSERT INTO LogData (record_id, site_id, set_temp, boiler_temp, message, log_date, log_time)"
        " VALUES (?1, ?2, 20, 18, NULL, ?3, '14:30:00')"));
    int record = 0;
    for (int log = 0; log < logs; ++log) {
        const QString id = QStringLiteral("log-%1").arg(log, 6, 10, QLatin1Char('0'));
        const QDate start = QDate(2016, 1, 1).addDays(log * 3653 / logs);
        header.reset();
        header.bind(1, id);
        header.bind(2, QStringLiteral("%1 %2").arg(streets.at(log % streets.size())).arg(log % 97 + 1));
        header.bind(3, QStringLiteral("%1 %2\n%3 Stadt").arg(streets.at((log / 7) % streets.size())).arg(log % 50 + 1).arg(10000 + log % 900));
        header.bind(4, QStringLiteral("R-%1").arg(log));
        header.bind(5, log % 3 ? QStringLiteral("Meier") : QStringLiteral("Schulz"));
        header.bind(6, QStringLiteral("TV-%1").arg(log % 30 + 1));
        header.bind(7, start.toString(Qt::ISODate));
        header.bind(8, start.addDays(14).toString(Qt::ISODate));
        header.bind(9, log % 2);
        header.execute();
        figures.reset();
        figures.bind(1, id);
        figures.bind(2, log % 4);
        figures.execute();
        for (int i = 0; i < lines; ++i) {
            line.reset();
            line.bind(1, QStringLiteral("r%1").arg(record++));
            line.bind(2, id);
            line.bind(3, start.toString(Qt::ISODate));
            line.execute();
        }
    }
    con.commit();
}

} // namespace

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
    fill(location, logs, 10);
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
