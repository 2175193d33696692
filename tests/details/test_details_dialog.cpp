// The log details dialog on a real data module: grid, chart filling, empty logs, column widths.
#include "core/data/data_module.h"
#include "details/column_widths.h"
#include "details/details_dialog.h"
#include "platform/scroll_bar_metrics.h"
#include "tests/support/grid_keys.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_fixture.h"
#include "tests/details/shown_dialog.h"
#include "widgets/db_grid.h"
#include "tests/support/test_main.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// Clicks the centre of the tab's rectangle, as a user would, so the tab bar's own click handling
// switches the page. A failing QCOMPARE only returns from this helper, but the failure is still
// recorded for the test.
void selectTab(Tfrm_displayLog *dialog, int index)
{
    QTabBar *bar = dialog->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    QCOMPARE(dialog->PageControl1->currentIndex(), index);
}

// Points at x = 0, 1, 2, ... with the given values.
QList<QPointF> consecutive(const QList<qreal> &values)
{
    // Example: {20, 25, 30} gives (0,20), (1,25), (2,30), so skipped log lines leave no gaps on
    // the x axis.
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i)
        points.append(QPointF(i, values.at(i)));
    return points;
}

} // namespace

class TestDetailsDialog : public testsupport::GuiTestBase {
    Q_OBJECT
private slots:
    // Each row carries a grid and a key index; the rows themselves come from gridkeys::addKeyRows.
    void keysMoveThroughTheLines_data()
    {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("key");
        gridkeys::addKeyRows("", 0);
    }

    // The "Daten" grid follows the keyboard: the end of a long log is one key away.
    void keysMoveThroughTheLines()
    {
        QFETCH(int, key);
        QStringList lines;
        // 2000 lines make the log far longer than the visible grid; values cycle through 30 steps,
        // e.g. i = 31 gives "21|19".
        for (int i = 0; i < 2000; ++i)
            lines.append(QStringLiteral("%1|%2").arg(20 + i % 30).arg(18 + i % 30));
        detailsfixture::ShownDialog shown(lines);
        // The dialog must be the active window, or the simulated key presses would not reach its
        // grid.
        QApplication::setActiveWindow(shown.dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(shown.dialog.get()));
        // The fetched key picks one case from gridkeys::keyCases(), which is checked against the
        // cursor of dbData.
        gridkeys::pressAndCheck(shown.dialog->DBGrid1, shown.dm.dbData, gridkeys::keyCases().at(key));
        QVERIFY(errors().isEmpty());
    }

    void gridShowsTheCurrentLogsLines()
    {
        QTemporaryDir dir;
        core::data::TDM dm;
        // The first line is a message with its own date and time; the last has an empty boiler
        // value, which row 2, column 4 must show as an empty string.
        dm.openDatabase(detailsfixture::makeLogDatabase(dir, {"||Start|2024-03-05|08:15:00", "20|18", "25|"}));
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));

        // Allocated with new and never deleted here: unlike the stack dialogs below,
        // WA_DeleteOnClose is left at its default, so closing through Button1 must destroy the
        // dialog, which the guard later checks.
        auto *dialog = new Tfrm_displayLog(dm);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        QCOMPARE(dialog->windowTitle(), QStringLiteral("Aufzeichnung"));
        QCOMPARE(dialog->PageControl1->tabText(0), QStringLiteral("Daten"));
        QCOMPARE(dialog->PageControl1->tabText(1), QStringLiteral("Grafik"));
        QCOMPARE(dialog->PageControl1->currentIndex(), 0);

        const QAbstractItemModel *model = dialog->DBGrid1->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles.append(model->headerData(c, Qt::Horizontal).toString());
        // The leading space in the last title is part of the expected text; the comparison is
        // exact.
        QCOMPARE(titles, (QStringList{"Datum", "Uhrzeit", "Nachricht", "Solltemperatur (°C)", " Kesseltemperatur (°C)"}));
        // Stored as 2024-03-05, the date is shown in German form.
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("05.03.2024"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("08:15:00"));
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("Start"));
        QCOMPARE(model->index(2, 4).data().toString(), QString());

        // The chart stays empty until "Grafik" is chosen.
        QCOMPARE(dialog->Series1->count(), 0);
        QCOMPARE(dialog->Series2->count(), 0);
        // The colours of the protocols' charts: set red, boiler navy.
        QCOMPARE(dialog->Series1->color(), QColor(255, 0, 0));
        QCOMPARE(dialog->Series2->color(), QColor(0, 0, 128));

        // QPointer becomes null once the dialog is destroyed; QTRY_VERIFY keeps processing events
        // until that happens or the timeout passes.
        QPointer<Tfrm_displayLog> guard(dialog);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
        QVERIFY(errors().isEmpty());
    }

    void chartIsFilledAfreshOnEverySelection()
    {
        QTemporaryDir dir;
        core::data::TDM dm;
        // Trace: only lines with a set temperature above zero are charted, so 20, 25 and 30 are
        // kept while 0, -5, the empty one and the messages are dropped. Their boiler values give
        // 18, 21 and 0 for the empty "30|".
        dm.openDatabase(detailsfixture::makeLogDatabase(
            dir, {"||Programm gestartet", "20|18", "||Tür offen", "||Störung", "25|21", "0|22", "-5|23", "|24", "30|"}));
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));
        // Kept to prove that filling the chart leaves the header cursor on the same log.
        const int header = dm.dbHeader.currentIndex();

        Tfrm_displayLog dialog(dm);
        // The dialog lives on the stack, so delete-on-close must be off, or closing it would
        // delete a stack object.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The data cursor is moved away first; filling the chart must walk from the start and
        // leave it on row 0.
        dm.dbData.moveTo(4);
        selectTab(&dialog, 1);
        const QList<QPointF> setTemps = consecutive({20, 25, 30});
        const QList<QPointF> boilerTemps = consecutive({18, 21, 0});
        QCOMPARE(dialog.Series1->points(), setTemps);
        QCOMPARE(dialog.Series2->points(), boilerTemps);
        QCOMPARE(dm.dbData.currentIndex(), 0);

        // "Daten" leaves the chart as it is; "Grafik" again fills it anew, never doubled.
        dm.dbData.moveTo(6);
        // Switching to "Daten" neither moves the cursor (still 6) nor clears the three chart
        // points.
        selectTab(&dialog, 0);
        QCOMPARE(dm.dbData.currentIndex(), 6);
        QCOMPARE(dialog.Series1->count(), 3);
        // A second fill replaces the points, so the count stays 3 instead of growing to 6.
        selectTab(&dialog, 1);
        QCOMPARE(dialog.Series1->points(), setTemps);
        QCOMPARE(dialog.Series2->points(), boilerTemps);
        QCOMPARE(dm.dbData.currentIndex(), 0);
        QCOMPARE(dm.dbHeader.currentIndex(), header);
        QVERIFY(errors().isEmpty());
    }

    void emptyChart_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("noCurrentLog");
        QTest::newRow("log without lines") << QStringList{} << false;
        QTest::newRow("no current log") << QStringList{"20|18"} << true;
        // A message line plus set temperatures of 0, -3 and empty: all are skipped, so the grid
        // has four rows and the chart none.
        QTest::newRow("only empty, zero and negative set temperatures")
            << QStringList{"||Start", "0|10", "-3|10", "|10"} << false;
    }

    void emptyChart()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, noCurrentLog);
        QTemporaryDir dir;
        core::data::TDM dm;
        dm.openDatabase(detailsfixture::makeLogDatabase(dir, lines));
        // A filter that matches no site leaves dbHeader without a current log, so the grid must
        // show no rows.
        if (noCurrentLog)
            dm.dbHeader.setFilterSQL(QStringLiteral("site_id='none'"));
        else
            QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));

        Tfrm_displayLog dialog(dm);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Cast because lines.size() is a qsizetype and QCOMPARE needs both sides of one type.
        QCOMPARE(dialog.DBGrid1->model()->rowCount(), int(noCurrentLog ? 0 : lines.size()));
        selectTab(&dialog, 1);
        QCOMPARE(dialog.Series1->count(), 0);
        QCOMPARE(dialog.Series2->count(), 0);
        QVERIFY(errors().isEmpty());
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<int>("lineButton");
        QTest::addColumn<QList<int>>("widths");
        // The two rows differ by 17 pixels of grid width; each expected list is compared whole.
        QTest::newRow("1000 pixels, 17-pixel line button") << 1000 << 17 << QList<int>{146, 146, 292, 195, 195};
        QTest::newRow("halves go to the even neighbour") << 1017 << 17 << QList<int>{148, 148, 297, 198, 198};
    }

    void columnWidths()
    {
        QFETCH(int, gridWidth);
        QFETCH(int, lineButton);
        // QTEST compares the returned list with the "widths" column of the current data row.
        QTEST(details::columnWidths(gridWidth, lineButton), "widths");
    }

    void sizeSetByTheMainWindowLaysOutTheDialog()
    {
        QTemporaryDir dir;
        core::data::TDM dm;
        dm.openDatabase(detailsfixture::makeLogDatabase(dir, {"20|18"}));

        Tfrm_displayLog dialog(dm);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.setFixedWidth(1200);
        dialog.setFixedHeight(700);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // A 10 pixel margin: 1200 - 2 * 10 gives the width 1180.
        QCOMPARE(dialog.PageControl1->geometry(), QRect(10, 10, 1180, 651));
        // 8 pixels to the right and bottom; 75 wide, or what its caption needs.
        const int width = std::max(75, dialog.Button1->sizeHint().width());
        // Right edge 1192 = 1200 - 8 and bottom 667 + 25 = 692 = 700 - 8.
        QCOMPARE(dialog.Button1->geometry(), QRect(1192 - width, 667, width, 25));
        // Derived from the grid's real outer width and the platform's scroll bar button, so the
        // check holds under any style.
        const QList<int> expected =
            details::columnWidths(dialog.DBGrid1->outerWidth(), platform::verticalScrollBarLineButton(dialog.DBGrid1));
        // Polled, since the widths may only be applied once the layout has settled.
        QTRY_COMPARE(dialog.DBGrid1->columnWidths(), expected);
        // Ensures the expected widths were not computed from a collapsed grid.
        QVERIFY(dialog.DBGrid1->outerWidth() > 1100);
    }

    // "Exportieren…" proposes the site name as a workbook and writes the
    // current log's lines, whatever row the grid stands on; a refused target
    // is told and the dialog stays.
    void exportWritesTheCurrentLog()
    {
        QTemporaryDir dir;
        core::data::TDM dm;
        dm.openDatabase(detailsfixture::makeLogDatabase(dir, {"||Start", "20|18", "25|21"}));
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));

        Tfrm_displayLog dialog(dm);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        QStringList proposals;
        QString target;
        // Replaces the file question: each proposal is recorded, and an empty target answers as a
        // cancel with nullopt.
        dialog.askExportFile = [&](QWidget *, const QString &proposal) -> std::optional<QString> {
            proposals << proposal;
            return target.isEmpty() ? std::nullopt : std::optional<QString>(target);
        };
        QStringList messages;
        QList<bool> failures;
        // Records each message and its failure flag instead of showing a message box.
        dialog.showExportMessage = [&](QWidget *, const QString &text, bool failed) {
            messages << text;
            failures << failed;
        };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The grid stands on a middle row; the export must still write all three lines and leave
        // the cursor at 2.
        dm.dbData.moveTo(2);

        // The target is still empty, so the question is cancelled and nothing is written or told.
        QTest::mouseClick(dialog.ExportButton, Qt::LeftButton);   // cancelled
        QCOMPARE(proposals, QStringList{QStringLiteral("Baustelle Eins.xlsx")});
        QVERIFY(messages.isEmpty());

        target = dir.filePath(QStringLiteral("Eins.csv"));
        QTest::mouseClick(dialog.ExportButton, Qt::LeftButton);
        QCOMPARE(failures, QList<bool>{false});
        QVERIFY2(messages.value(0).startsWith(QStringLiteral("3 Zeilen wurden exportiert:")), qPrintable(messages.value(0)));
        QFile csv(target);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The file ends with a newline, so splitting yields one empty element after the title row
        // and the three lines.
        QCOMPARE(csv.readAll().split('\n').size(), 5);   // titles, three lines, the empty end
        QCOMPARE(dm.dbData.currentIndex(), 2);

        target = dir.filePath(QStringLiteral("Eins.xlsx"));
        QTest::mouseClick(dialog.ExportButton, Qt::LeftButton);
        QFile workbook(target);
        QVERIFY(workbook.open(QIODevice::ReadOnly));
        // An xlsx workbook is a zip archive, whose data starts with "PK".
        QCOMPARE(workbook.read(2), QByteArray("PK"));

        // A folder with the target's name makes writing the workbook fail.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ordner.xlsx")));
        target = dir.filePath(QStringLiteral("Ordner.xlsx"));
        QTest::mouseClick(dialog.ExportButton, Qt::LeftButton);
        // The flags pile up over the clicks: csv done, xlsx done, folder refused.
        QCOMPARE(failures, (QList<bool>{false, false, true}));
        QVERIFY2(messages.last().contains(QStringLiteral("kann nicht geschrieben werden")), qPrintable(messages.last()));
        // After a refused target the dialog stays open for another try.
        QVERIFY(dialog.isVisible());
        QVERIFY(errors().isEmpty());
    }
};

TARV_TEST_MAIN(TestDetailsDialog)
#include "test_details_dialog.moc"
