// The chart's visible stretch: kept within the whole, zoomed around a point, panned and centred on a row.
#include "core/chart/chart_points.h"
#include "core/chart/chart_viewport.h"

#include <QtTest>

using core::chart::ChartPoints;
using core::chart::ChartViewport;

namespace {

// count points at 0 .. count - 1 for the rows given (or rows 0 .. count - 1),
// and marks at the given places.
ChartPoints pointsOf(int count, QList<int> rows = {}, QList<core::chart::ChartMark> marks = {})
{
    // Each point stands at x = i with fixed temperatures; given rows must hold at least count
    // entries, since rows.at(i) is read for every point.
    ChartPoints points;
    for (int i = 0; i < count; ++i) {
        points.setTemp.append(QPointF(i, 20));
        points.boilerTemp.append(QPointF(i, 30));
        points.rows.append(rows.isEmpty() ? i : rows.at(i));
    }
    // positions is set to count, so there is one position for each point.
    points.positions = count;
    points.marks = marks;
    return points;
}

// A viewport that has just been given points shows their whole stretch.
ChartViewport viewOf(const ChartPoints &points)
{
    ChartViewport view;
    view.setPoints(points);
    return view;
}

} // namespace

// Checks ChartViewport: the whole stretch its points and marks give, zoom and pan kept within that
// whole, centring on a log row, and what a zoom becomes when new points arrive.
class TestChartViewport : public QObject {
    Q_OBJECT
private slots:
    void wholeStretch_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<core::chart::ChartMark>>("marks");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // Fewer than two points still give a whole of 0..1, not an empty stretch.
        QTest::newRow("no points") << 0 << QList<core::chart::ChartMark>() << 0.0 << 1.0;
        QTest::newRow("one point") << 1 << QList<core::chart::ChartMark>() << 0.0 << 1.0;
        QTest::newRow("101 points") << 101 << QList<core::chart::ChartMark>() << 0.0 << 100.0;
        // Marks outside the points widen the whole, here to -0.5..100.5.
        QTest::newRow("marks before and after the points")
            << 101 << QList<core::chart::ChartMark>({{-0.5, 0}, {50, 51}, {100.5, 102}}) << -0.5 << 100.5;
    }

    void wholeStretch()
    {
        QFETCH(int, count);
        QFETCH(QList<core::chart::ChartMark>, marks);
        const ChartViewport view = viewOf(pointsOf(count, {}, marks));
        QTEST(view.wholeLow(), "low");
        QTEST(view.wholeHigh(), "high");
        // Right after setPoints the view is the whole and does not count as zoomed.
        QCOMPARE(view.low(), view.wholeLow());
        QCOMPARE(view.high(), view.wholeHigh());
        QVERIFY(!view.isZoomed());
    }

    void changesStayWithinTheWhole_data()
    {
        QTest::addColumn<int>("step");   // 0 zoomTo, 1 zoomAround, 2 pan
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // From 40..60 of 0..100.
        QTest::newRow("zoom within") << 0 << 10.0 << 30.0 << 10.0 << 30.0;
        // The asked span of 20 is kept and moved inside the whole: -10..10 becomes 0..20.
        QTest::newRow("zoom past the start keeps the span") << 0 << -10.0 << 10.0 << 0.0 << 20.0;
        QTest::newRow("zoom past the end keeps the span") << 0 << 95.0 << 115.0 << 80.0 << 100.0;
        // The stretch is widened to two positions around its middle: 50.25 ± 1 gives 49.25..51.25.
        QTest::newRow("zoom narrower than two points widens around the middle") << 0 << 50.0 << 50.5 << 49.25 << 51.25;
        QTest::newRow("zoom wider than the whole shows the whole") << 0 << -50.0 << 300.0 << 0.0 << 100.0;
        // From 40..60, the distances to 45 (5 and 15) are halved, so 45 keeps its place in the
        // view: 42.5..52.5.
        QTest::newRow("zoom in around 45 by half") << 1 << 45.0 << 0.5 << 42.5 << 52.5;
        // From 40..60 the distances to 60 (20 and 0) are doubled: 20..60.
        QTest::newRow("zoom out around 60 by two") << 1 << 60.0 << 2.0 << 20.0 << 60.0;
        QTest::newRow("pan right") << 2 << 15.0 << 0.0 << 55.0 << 75.0;
        // The pan stops at the start and keeps the span of 20.
        QTest::newRow("pan left past the start") << 2 << -100.0 << 0.0 << 0.0 << 20.0;
    }

    void changesStayWithinTheWhole()
    {
        QFETCH(int, step);
        QFETCH(double, a);
        QFETCH(double, b);
        ChartViewport view = viewOf(pointsOf(101));
        QVERIFY(view.zoomTo(40, 60));
        bool moved = false;
        if (step == 0)
            moved = view.zoomTo(a, b);
        else if (step == 1)
            moved = view.zoomAround(a, b);
        else
            moved = view.pan(40, 60, a);
        QVERIFY(moved);
        QTEST(view.low(), "low");
        QTEST(view.high(), "high");
        // The same change again moves nothing.
        if (step == 0)
            QVERIFY(!view.zoomTo(a, b));
        else if (step == 2)
            QVERIFY(!view.pan(40, 60, a));
    }

    void centreOnRow_data()
    {
        QTest::addColumn<bool>("zoomed");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("centre");
        QTest::addColumn<double>("span");
        // Points at rows 0, 2, 4, ...; a message mark at row 5, between points 2 and 3.
        QTest::newRow("a point's row, whole view narrows to a tenth") << false << 40 << 20.0 << 10.0;
        QTest::newRow("a point's row keeps a zoomed span") << true << 40 << 20.0 << 30.0;
        QTest::newRow("a mark's row") << true << 5 << 2.5 << 30.0;
        // Row 61 lies between rows 60 (x 30) and 62 (x 31), so the centre is 30.5.
        QTest::newRow("a row without point or mark stands between") << false << 61 << 30.5 << 10.0;
    }

    void centreOnRow()
    {
        QFETCH(bool, zoomed);
        QFETCH(int, row);
        QList<int> rows;
        for (int i = 0; i < 101; ++i)
            rows.append(2 * i);
        ChartViewport view = viewOf(pointsOf(101, rows, {{2.5, 5}}));
        if (zoomed)
            view.zoomTo(60, 90);
        // centreOnRow is given the points to look the row up in, besides those already set.
        view.centreOnRow(pointsOf(101, rows, {{2.5, 5}}), row);
        QFETCH(double, centre);
        QFETCH(double, span);
        QCOMPARE(view.high() - view.low(), span);
        // A centre near the start is moved inside the whole, so the low ends are compared only
        // above 0: for row 5 and span 30 the centre gives -12.5, and the view starts at 0.
        QCOMPARE(std::max(view.low(), 0.0), std::max(centre - span / 2, 0.0));
    }

    void newPointsKeepAZoomWhereTheyAllowIt()
    {
        ChartViewport view = viewOf(pointsOf(101));
        view.zoomTo(80, 95);
        // The zoom 80..95 keeps its span of 15 but moves inside the new whole 0..50: 35..50.
        view.setPoints(pointsOf(51));
        QCOMPARE(view.low(), 35.0);
        QCOMPARE(view.high(), 50.0);
        view.showWhole();
        // After showWhole, new points are shown whole, here up to 200.
        view.setPoints(pointsOf(201));
        QVERIFY(!view.isZoomed());
        QCOMPARE(view.high(), 200.0);
    }
};

QTEST_GUILESS_MAIN(TestChartViewport)
#include "test_chart_viewport.moc"
