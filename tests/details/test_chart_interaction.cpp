// The details chart driven by the mouse: wheel zoom, drag zoom, pan, whole view, read-out and message marks.
#include "details/temperature_chart_view.h"
#include "tests/support/gui_test_base.h"
#include "tests/details/shown_dialog.h"
#include "tests/support/test_main.h"

#include <QChart>
#include <QLineSeries>
#include <QToolButton>
#include <QValueAxis>
#include <QtTest>

namespace {

using details::TemperatureChartView;

// 101 samples a minute apart from 10:00:00: set 20 and boiler 18 up to point
// 49, then set 60 and boiler 55; "Start" before the first sample, "Störung"
// between points 9 and 10, "Ende" after the last.
QStringList hundredMinutes()
{
    QStringList lines{QStringLiteral("||Start||09:59:30")};
    for (int i = 0; i <= 100; ++i) {
        const QString time = QTime(10, 0).addSecs(60 * i).toString(QStringLiteral("HH:mm:ss"));
        if (i == 10)
            lines << QStringLiteral("||Störung||10:09:30");
        lines << (i < 50 ? QStringLiteral("20|18|||") : QStringLiteral("60|55|||")) + time;
    }
    lines << QStringLiteral("||Ende||11:41:00");
    return lines;
}

// The dialog on the log, its chart shown and laid out.
struct ShownChart : detailsfixture::ShownDialog {
    TemperatureChartView *chart = nullptr;

    explicit ShownChart(const QStringList &lines)
        : ShownDialog(lines)
    {
        selectTab(1);
        chart = dialog->Chart1;
        settle();
    }

    // Lets the chart lay out its axes after a change of range and draw
    // itself: the layout, the scene's report of the change and the repaint
    // each come as an event of their own.
    void settle() const
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QWidget *viewport() const { return chart->viewport(); }

    // The viewport pixel of point number x at mid height, found through the
    // chart's own mapping.
    QPoint pixelOf(qreal x) const
    {
        QChart *c = chart->chart();
        const auto *axisY = qobject_cast<QValueAxis *>(c->axes(Qt::Vertical).first());
        const QPointF inChart = c->mapToPosition(QPointF(x, (axisY->min() + axisY->max()) / 2), dialog->Series1);
        return chart->mapFromScene(c->mapToScene(inChart));
    }

    QValueAxis *axisY() const { return qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Vertical).first()); }

    void wheel(qreal atX, int notches) const
    {
        const QPoint pos = pixelOf(atX);
        QWheelEvent event(pos, viewport()->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
        settle();
    }

    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &from, const QPoint &to) const
    {
        QTest::mousePress(viewport(), button, modifiers, from);
        QTest::mouseMove(viewport(), (from + to) / 2);
        QTest::mouseMove(viewport(), to);
        QTest::mouseRelease(viewport(), button, modifiers, to);
        settle();
    }

    void hover(qreal atX) const
    {
        QTest::mouseMove(viewport(), pixelOf(atX));
        settle();
    }
};

// One pixel of the plot is about 0.1 point here; a value found by the mouse
// may be off by a few pixels' worth.
constexpr qreal reach = 0.5;

} // namespace

class TestChartInteraction : public testsupport::GuiTestBase {
    Q_OBJECT
private slots:
    void wheelZoomsAroundTheMouse()
    {
        ShownChart shown(hundredMinutes());
        TemperatureChartView *chart = shown.chart;
        // The marks before the first and after the last point widen the whole view.
        QCOMPARE(chart->wholeLow(), -0.5);
        QCOMPARE(chart->wholeHigh(), 100.5);
        QCOMPARE(chart->visibleLow(), chart->wholeLow());
        QCOMPARE(chart->visibleHigh(), chart->wholeHigh());

        // One notch in at point 25 keeps 25 under the mouse and shows 0.8 of the span.
        shown.wheel(25, 1);
        QVERIFY2(qAbs(chart->visibleLow() - (25 - 25.5 * 0.8)) < reach, qPrintable(QString::number(chart->visibleLow())));
        QVERIFY2(qAbs(chart->visibleHigh() - (25 + 75.5 * 0.8)) < reach, qPrintable(QString::number(chart->visibleHigh())));
        const auto *axisX = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Horizontal).first());
        QCOMPARE(axisX->min(), chart->visibleLow());
        QCOMPARE(axisX->max(), chart->visibleHigh());

        // Many notches stop at two points; zooming out stops at the whole log.
        shown.wheel(25, 30);
        QCOMPARE(chart->visibleHigh() - chart->visibleLow(), 2.0);
        QVERIFY(qAbs(chart->visibleLow() - 24) < reach);
        shown.wheel(25, -60);
        QCOMPARE(chart->visibleLow(), chart->wholeLow());
        QCOMPARE(chart->visibleHigh(), chart->wholeHigh());
    }

    void leftDragZoomsToTheRangeAndTheValueAxisFollows()
    {
        ShownChart shown(hundredMinutes());
        TemperatureChartView *chart = shown.chart;
        QCOMPARE(shown.axisY()->min(), 10.0);
        QCOMPARE(shown.axisY()->max(), 60.0);

        shown.drag(Qt::LeftButton, {}, shown.pixelOf(40), shown.pixelOf(10));
        QVERIFY2(qAbs(chart->visibleLow() - 10) < reach, qPrintable(QString::number(chart->visibleLow())));
        QVERIFY2(qAbs(chart->visibleHigh() - 40) < reach, qPrintable(QString::number(chart->visibleHigh())));
        // Only the samples of 20 and 18 are in sight: whole-degree steps around them.
        QCOMPARE(shown.axisY()->min(), 18.0);
        QCOMPARE(shown.axisY()->max(), 20.0);
        QCOMPARE(shown.axisY()->tickInterval(), 1.0);

        // A click without a drag changes nothing.
        const qreal low = chart->visibleLow();
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.pixelOf(20));
        QCOMPARE(chart->visibleLow(), low);
    }

    void dragPans_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("right drag") << Qt::RightButton << Qt::KeyboardModifiers();
        QTest::newRow("shift and left drag") << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }

    void dragPans()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ShownChart shown(hundredMinutes());
        TemperatureChartView *chart = shown.chart;
        chart->zoomTo(40, 60);
        shown.settle();

        // Dragging the chart to the right by ten points' width shows ten points earlier.
        shown.drag(button, modifiers, shown.pixelOf(50), shown.pixelOf(60));
        QVERIFY2(qAbs(chart->visibleLow() - 30) < reach, qPrintable(QString::number(chart->visibleLow())));
        QCOMPARE(chart->visibleHigh() - chart->visibleLow(), 20.0);

        // Not beyond the start of the log.
        chart->zoomTo(5, 25);
        shown.settle();
        shown.drag(button, modifiers, shown.pixelOf(10), shown.pixelOf(20));
        QCOMPARE(chart->visibleLow(), chart->wholeLow());
        QCOMPARE(chart->visibleHigh() - chart->visibleLow(), 20.0);
    }

    void doubleClickAndButtonShowTheWholeLog()
    {
        ShownChart shown(hundredMinutes());
        TemperatureChartView *chart = shown.chart;
        auto *button = chart->findChild<QToolButton *>(QStringLiteral("wholeViewButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Gesamtansicht"));
        QVERIFY(button->isVisible());
        QVERIFY(!button->isEnabled());

        chart->zoomTo(10, 20);
        shown.settle();
        QVERIFY(button->isEnabled());
        QTest::mouseDClick(shown.viewport(), Qt::LeftButton, {}, shown.pixelOf(15));
        shown.settle();
        QCOMPARE(chart->visibleLow(), chart->wholeLow());
        QCOMPARE(chart->visibleHigh(), chart->wholeHigh());
        QVERIFY(!button->isEnabled());

        chart->zoomTo(10, 20);
        shown.settle();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(chart->visibleLow(), chart->wholeLow());
        QCOMPARE(chart->visibleHigh(), chart->wholeHigh());
    }

    void zoomSurvivesAnotherVisitToTheTab()
    {
        ShownChart shown(hundredMinutes());
        shown.chart->zoomTo(10, 20);
        shown.selectTab(0);
        shown.selectTab(1);
        QCOMPARE(shown.chart->points().setTemp.size(), 101);
        // The series hold the stretch in sight, with the points just outside.
        QCOMPARE(shown.dialog->Series1->count(), 11);
        QCOMPARE(shown.dialog->Series1->at(0), QPointF(10, 20));
        QCOMPARE(shown.chart->visibleLow(), 10.0);
        QCOMPARE(shown.chart->visibleHigh(), 20.0);
        QCOMPARE(shown.dm.dbData.currentIndex(), 0);
    }

    void readOutNamesTheNearestPoint_data()
    {
        QTest::addColumn<qreal>("zoomLow");
        QTest::addColumn<qreal>("zoomHigh");
        QTest::addColumn<qreal>("mouseAt");
        QTest::addColumn<QStringList>("readOut");
        QTest::newRow("whole log, a point of the first step")
            << -1.0 << -1.0 << 3.2 << QStringList{"05.03.2024 10:03:00", "Soll: 20 °C", "Kessel: 18 °C"};
        QTest::newRow("whole log, a point of the second step")
            << -1.0 << -1.0 << 70.0 << QStringList{"05.03.2024 11:10:00", "Soll: 60 °C", "Kessel: 55 °C"};
        QTest::newRow("zoomed, the nearest point rounds up")
            << 60.0 << 64.0 << 62.7 << QStringList{"05.03.2024 11:03:00", "Soll: 60 °C", "Kessel: 55 °C"};
        QTest::newRow("hovering a mark also names the message")
            << 5.0 << 15.0 << 9.48
            << QStringList{"05.03.2024 10:09:00", "Soll: 20 °C", "Kessel: 18 °C", "05.03.2024 10:09:30  Störung"};
        QTest::newRow("the mark before the first point")
            << -0.5 << 20.0 << -0.47
            << QStringList{"05.03.2024 10:00:00", "Soll: 20 °C", "Kessel: 18 °C", "05.03.2024 09:59:30  Start"};
    }

    void readOutNamesTheNearestPoint()
    {
        QFETCH(qreal, zoomLow);
        QFETCH(qreal, zoomHigh);
        QFETCH(qreal, mouseAt);
        ShownChart shown(hundredMinutes());
        if (zoomLow != zoomHigh) {
            shown.chart->zoomTo(zoomLow, zoomHigh);
            shown.settle();
        }
        QVERIFY(shown.chart->readOut().isEmpty());
        const int layerPaints = shown.chart->layerPaints();
        shown.hover(mouseAt);
        QTEST(shown.chart->readOut(), "readOut");
        // The read-out is painted over the drawn chart, which stays as it is.
        QCOMPARE(shown.chart->layerPaints(), layerPaints);

        // Leaving the chart hides it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(shown.chart, &leave);
        QVERIFY(shown.chart->readOut().isEmpty());
    }

    void readOutFollowsAZoomUnderTheMouse()
    {
        ShownChart shown(hundredMinutes());
        shown.hover(30.4);
        QCOMPARE(shown.chart->readOut().first(), QStringLiteral("05.03.2024 10:30:00"));
        // The wheel keeps the value under the mouse, so the named point stays.
        shown.wheel(30.4, 3);
        QCOMPARE(shown.chart->readOut().first(), QStringLiteral("05.03.2024 10:30:00"));
    }

    void marksAreDrawnAtTheirPlaces()
    {
        ShownChart shown(hundredMinutes());
        shown.chart->zoomTo(5, 15);
        shown.settle();
        const QImage image = shown.viewport()->grab().toImage();
        const QRectF plot = shown.chart->mapFromScene(shown.chart->chart()->mapToScene(shown.chart->chart()->plotArea()))
                                .boundingRect();
        // The tip of the "Störung" mark stands just above the plot; nothing
        // stands above the plot half a point beside it.
        const int markX = shown.pixelOf(9.5).x();
        const int besideX = shown.pixelOf(11).x();
        const int y = int(plot.top()) - 2;
        QCOMPARE(image.pixelColor(markX, y), QColor(96, 96, 96));
        QCOMPARE(image.pixelColor(besideX, y), shown.chart->palette().color(QPalette::Window));
    }
};

TARV_TEST_MAIN(TestChartInteraction)
#include "test_chart_interaction.moc"
