// The axis scale both charts use: tick steps, widening to whole ticks, flat and empty charts.
#include "core/chart/axis_scale.h"
#include "core/chart/chart_points.h"

#include <QtTest>

class TestAxisScale : public QObject {
    Q_OBJECT
private slots:
    void scale_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("maxSteps");
        QTest::addColumn<double>("scaleLow");
        QTest::addColumn<double>("scaleHigh");
        QTest::addColumn<double>("step");

        QTest::newRow("ten degrees in ten steps of one") << 20.0 << 30.0 << 10 << 20.0 << 30.0 << 1.0;
        QTest::newRow("eleven degrees need steps of two") << 20.0 << 31.0 << 10 << 20.0 << 32.0 << 2.0;
        QTest::newRow("widened outwards to whole steps") << 18.0 << 63.0 << 10 << 15.0 << 65.0 << 5.0;
        QTest::newRow("negative values round down") << -7.0 << 25.0 << 10 << -10.0 << 25.0 << 5.0;
        QTest::newRow("eight steps at most: 9 degrees take steps of two") << 20.0 << 29.0 << 8 << 20.0 << 30.0 << 2.0;
        QTest::newRow("a hundred degrees in eight steps of twenty") << 0.0 << 100.0 << 8 << 0.0 << 100.0 << 20.0;
        QTest::newRow("steps of a thousand") << 0.0 << 7000.0 << 8 << 0.0 << 7000.0 << 1000.0;
        QTest::newRow("never below one degree") << 20.0 << 22.0 << 10 << 20.0 << 22.0 << 1.0;
        QTest::newRow("a flat line runs through the middle") << 20.0 << 20.0 << 10 << 19.0 << 21.0 << 1.0;
        QTest::newRow("a flat line at zero") << 0.0 << 0.0 << 8 << -1.0 << 1.0 << 1.0;
    }

    void scale()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, maxSteps);
        const core::AxisScale scale = core::axisScale(low, high, maxSteps);
        QTEST(scale.low, "scaleLow");
        QTEST(scale.high, "scaleHigh");
        QTEST(scale.step, "step");
        QVERIFY((scale.high - scale.low) / scale.step <= maxSteps + 1);
    }

    void span()
    {
        QVERIFY(!core::valueSpan({}).has_value());
        core::ChartPoints points;
        points.setTemp = {QPointF(0, 20), QPointF(1, 35)};
        points.boilerTemp = {QPointF(0, -3), QPointF(1, 40)};
        const auto span = core::valueSpan(points);
        QVERIFY(span.has_value());
        QCOMPARE(span->low, -3.0);
        QCOMPARE(span->high, 40.0);
    }
};

QTEST_GUILESS_MAIN(TestAxisScale)
#include "test_axis_scale.moc"
