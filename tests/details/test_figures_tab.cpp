// The tab "Auswertung": the figures of a small log as the user reads them, long lists, an empty log, and a message leading to its row.
#include "details/figures_view.h"
#include "details/temperature_chart_view.h"
#include "tests/support/gui_test_base.h"
#include "tests/details/shown_dialog.h"
#include "widgets/db_grid.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace {

// An hour on 05.03.2024: set 20 from 10:00 with the boiler leaving the ±3 °C
// band at 10:20 for a quarter of an hour (a fault in between), then set 30
// from 10:40 to the end at 11:00.
const QStringList hourLog{
    "||Programm gestartet||10:00:00",
    "20|18|||10:00:00",
    "20|19|||10:10:00",
    "20|25|||10:20:00",
    "20|26|||10:30:00",
    "||Störung Brenner||10:35:00",
    "30|27|||10:40:00",
    "30|30|||10:50:00",
    "||Programm beendet||11:00:00",
};

QStringList tableRow(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

} // namespace

class TestFiguresTab : public testsupport::GuiTestBase {
    Q_OBJECT
private slots:
    void showsTheFiguresOfTheLog()
    {
        detailsfixture::ShownDialog shown(hourLog);
        core::data::TDM &dm = shown.dm;
        dm.dbData.moveTo(4);
        QCOMPARE(shown.dialog->PageControl1->count(), 3);
        QCOMPARE(shown.dialog->PageControl1->tabText(2), QStringLiteral("Auswertung"));
        shown.selectTab(2);
        const details::FiguresView *figures = shown.dialog->Figures1;

        QCOMPARE(figures->startLabel->text(), QStringLiteral("05.03.2024 10:00:00"));
        QCOMPARE(figures->endLabel->text(), QStringLiteral("05.03.2024 11:00:00"));
        QCOMPARE(figures->durationLabel->text(), QStringLiteral("1 Std. 0 Min."));
        QCOMPARE(figures->programLabel->text(), QStringLiteral("Lauf: 1 Std. 0 Min."));
        QCOMPARE(figures->lastMessageLabel->text(), QStringLiteral("Programm beendet"));
        QCOMPARE(figures->linesLabel->text(), QStringLiteral("9"));
        QCOMPARE(figures->intervalLabel->text(), QStringLiteral("10 Min."));
        QCOMPARE(figures->interruptionsLabel->text(), QStringLiteral("keine"));
        QCOMPARE(figures->messagesLabel->text(), QStringLiteral("3"));
        QCOMPARE(figures->runMessagesLabel->text(), QStringLiteral("1"));

        QCOMPARE(figures->boilerMinLabel->text(), QStringLiteral("18 °C"));
        QCOMPARE(figures->boilerMaxLabel->text(), QStringLiteral("30 °C"));
        QCOMPARE(figures->boilerMeanLabel->text(), QStringLiteral("24,2 °C"));
        // 40 of 60 minutes within the band: the fault message does not end the stretch outside it.
        QCOMPARE(figures->inBandLabel->text(), QStringLiteral("66,7 %"));
        QCOMPARE(figures->longestOutsideLabel->text(), QStringLiteral("20 Min. ab 05.03.2024 10:20:00"));
        QCOMPARE(figures->deviationsLabel->text(), QStringLiteral("keine"));
        QCOMPARE(figures->interruptionsTable->rowCount(), 0);
        QCOMPARE(figures->deviationsTable->rowCount(), 0);

        const QTableWidget *steps = figures->stepsTable;
        QCOMPARE(steps->rowCount(), 2);
        QCOMPARE(tableRow(steps, 0), (QStringList{"05.03.2024 10:00:00", "40 Min.", "20", "18", "22,0", "26"}));
        QCOMPARE(tableRow(steps, 1), (QStringList{"05.03.2024 10:40:00", "20 Min.", "30", "27", "28,5", "30"}));

        const QTableWidget *messages = figures->messagesTable;
        QCOMPARE(messages->rowCount(), 3);
        QCOMPARE(tableRow(messages, 0), (QStringList{"05.03.2024", "10:00:00", "Programm gestartet"}));
        QCOMPARE(tableRow(messages, 1), (QStringList{"05.03.2024", "10:35:00", "Störung Brenner"}));
        QCOMPARE(tableRow(messages, 2), (QStringList{"05.03.2024", "11:00:00", "Programm beendet"}));

        // Reading the figures leaves the cursor where it was.
        QCOMPARE(dm.dbData.currentIndex(), 4);
    }

    void doubleClickOnAMessageSelectsItsRowAndCentresTheChart()
    {
        detailsfixture::ShownDialog shown(hourLog);
        const core::data::TDM &dm = shown.dm;
        Tfrm_displayLog &dialog = *shown.dialog;
        shown.selectTab(2);

        QTableWidget *messages = dialog.Figures1->messagesTable;
        const QRect fault = messages->visualItemRect(messages->item(1, 0));
        // As the window system delivers a double-click: a click, then the double-click.
        QTest::mouseClick(messages->viewport(), Qt::LeftButton, {}, fault.center());
        QTest::mouseDClick(messages->viewport(), Qt::LeftButton, {}, fault.center());

        // Row 5 of the log is the fault; "Daten" shows it selected.
        QCOMPARE(dm.dbData.currentIndex(), 5);
        QCOMPARE(dialog.DBGrid1->currentIndex().row(), 5);
        // It stands between the fourth and fifth point (x 3.5); the chart
        // shows the narrowest view of two points around it.
        const details::TemperatureChartView *chart = dialog.Chart1;
        QCOMPARE(chart->visibleLow(), 2.5);
        QCOMPARE(chart->visibleHigh(), 4.5);

        // "Daten" keeps the selection; "Grafik" is filled anew and keeps the view.
        shown.selectTab(0);
        QCOMPARE(dialog.DBGrid1->currentIndex().row(), 5);
        shown.selectTab(1);
        QCOMPARE(chart->visibleLow(), 2.5);
        QCOMPARE(chart->visibleHigh(), 4.5);
    }

    // A day of 1,003 messages (written in the same second) with a power cut in it: the messages table ends
    // with a row naming the rest, which leads nowhere; the cut and the burner
    // fault it brought are listed with their times.
    void longListsEndWithACount()
    {
        QStringList log{"40|40|||08:00:00", "40|40|||08:01:00"};
        for (int i = 0; i < 1003; ++i)
            log << QStringLiteral("||Tür offen||08:02:00");
        log << "40|40|||08:03:00";
        for (int minute = 0; minute < 41; ++minute)
            log << QStringLiteral("40|20|||%1").arg(QTime(12, 39).addSecs(60 * minute).toString(QStringLiteral("HH:mm:ss")));
        log << "40|40|||13:20:00" << "||Abbruch durch Bediener||13:21:00";
        detailsfixture::ShownDialog shown(log);
        shown.selectTab(2);
        const details::FiguresView *figures = shown.dialog->Figures1;

        QCOMPARE(figures->messagesLabel->text(), QStringLiteral("1004"));
        QTableWidget *messages = figures->messagesTable;
        QCOMPARE(messages->rowCount(), 1001);
        QCOMPARE(messages->item(1000, 0)->text(), QStringLiteral("… und 4 weitere"));
        messages->scrollToBottom();
        QTest::mouseDClick(messages->viewport(), Qt::LeftButton, {}, messages->visualItemRect(messages->item(1000, 0)).center());
        QCOMPARE(shown.dm.dbData.currentIndex(), 0);

        QCOMPARE(figures->interruptionsLabel->text(), QStringLiteral("1, zusammen 4 Std. 36 Min."));
        QCOMPARE(tableRow(figures->interruptionsTable, 0),
                 (QStringList{"05.03.2024 08:03:00", "05.03.2024 12:39:00", "4 Std. 36 Min."}));
        QCOMPARE(figures->deviationsLabel->text(), QStringLiteral("1"));
        QCOMPARE(tableRow(figures->deviationsTable, 0),
                 (QStringList{"05.03.2024 12:39:00", "05.03.2024 13:20:00", "41 Min.", "20", "20"}));
        QCOMPARE(figures->lastMessageLabel->text(), QStringLiteral("Abbruch durch Bediener"));
    }

    void emptyFigures_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("noCurrentLog");
        QTest::newRow("log without lines") << QStringList{} << false;
        QTest::newRow("no current log") << QStringList{"20|18"} << true;
    }

    void emptyFigures()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, noCurrentLog);
        detailsfixture::ShownDialog shown(lines, noCurrentLog);
        shown.selectTab(2);
        const details::FiguresView *figures = shown.dialog->Figures1;
        QCOMPARE(figures->linesLabel->text(), QStringLiteral("0"));
        QCOMPARE(figures->messagesLabel->text(), QStringLiteral("0"));
        for (const QLabel *label : {figures->startLabel, figures->endLabel, figures->durationLabel, figures->programLabel,
                                    figures->lastMessageLabel, figures->intervalLabel, figures->interruptionsLabel,
                                    figures->boilerMinLabel, figures->boilerMaxLabel, figures->boilerMeanLabel,
                                    figures->inBandLabel, figures->longestOutsideLabel, figures->deviationsLabel})
            QVERIFY2(label->text().isEmpty(), qPrintable(label->objectName()));
        QCOMPARE(figures->stepsTable->rowCount(), 0);
        QCOMPARE(figures->messagesTable->rowCount(), 0);
    }
};

TARV_TEST_MAIN(TestFiguresTab)
#include "test_figures_tab.moc"
