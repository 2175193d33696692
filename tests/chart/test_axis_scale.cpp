// The axis scale both charts use: tick steps, widening to whole ticks, flat and empty charts.
#include "core/chart/axis_scale.h"
#include "core/chart/chart_points.h"

#include <QtTest>

// Checks core::chart::axisScale against rows of low, high and step limit, and
// core::chart::valueSpan over whole point sets and over stretches of point indexes; each slot runs
// once per row of its _data slot.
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

        // A span of 10 in steps of 1 takes exactly 10 steps, so the limit of 10 is met without
        // widening.
        QTest::newRow("ten degrees in ten steps of one") << 20.0 << 30.0 << 10 << 20.0 << 30.0 << 1.0;
        // A span of 11 in steps of 1 would take 11 steps, one over the limit, so the step grows to
        // 2 and the top is widened from 31 to 32 to end on a tick.
        QTest::newRow("eleven degrees need steps of two") << 20.0 << 31.0 << 10 << 20.0 << 32.0 << 2.0;
        // With steps of 5, the low end 18 is rounded down to 15 and the high end 63 up to 65,
        // which gives 10 steps.
        QTest::newRow("widened outwards to whole steps") << 18.0 << 63.0 << 10 << 15.0 << 65.0 << 5.0;
        QTest::newRow("negative values round down") << -7.0 << 25.0 << 10 << -10.0 << 25.0 << 5.0;
        QTest::newRow("eight steps at most: 9 degrees take steps of two") << 20.0 << 29.0 << 8 << 20.0 << 30.0 << 2.0;
        QTest::newRow("a hundred degrees in eight steps of twenty") << 0.0 << 100.0 << 8 << 0.0 << 100.0 << 20.0;
        QTest::newRow("steps of a thousand") << 0.0 << 7000.0 << 8 << 0.0 << 7000.0 << 1000.0;
        QTest::newRow("never below one degree") << 20.0 << 22.0 << 10 << 20.0 << 22.0 << 1.0;
        // With no span there is no step to derive, so the scale is widened by one step each way
        // around the value: 20 becomes 19..21.
        QTest::newRow("a flat line runs through the middle") << 20.0 << 20.0 << 10 << 19.0 << 21.0 << 1.0;
        QTest::newRow("a flat line at zero") << 0.0 << 0.0 << 8 << -1.0 << 1.0 << 1.0;
    }

    void scale()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, maxSteps);
        const core::chart::AxisScale scale = core::chart::axisScale(low, high, maxSteps);
        QTEST(scale.low, "scaleLow");
        QTEST(scale.high, "scaleHigh");
        QTEST(scale.step, "step");
        // Widening outwards can add a step, so this bound allows one step more than maxSteps.
        QVERIFY((scale.high - scale.low) / scale.step <= maxSteps + 1);
    }

    void span()
    {
        // Points without any values give no span at all, not a span of zero.
        QVERIFY(!core::chart::valueSpan({}).has_value());
        core::chart::ChartPoints points;
        points.setTemp = {QPointF(0, 20), QPointF(1, 35)};
        points.boilerTemp = {QPointF(0, -3), QPointF(1, 40)};
        // The span covers both series: the low -3 and the high 40 both come from the boiler
        // series.
        const auto span = core::chart::valueSpan(points);
        QVERIFY(span.has_value());
        QCOMPARE(span->low, -3.0);
        QCOMPARE(span->high, 40.0);
    }

    void spanOfAStretch_data()
    {
        QTest::addColumn<qlonglong>("first");
        QTest::addColumn<qlonglong>("last");
        QTest::addColumn<bool>("some");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        // set 20 21 22 60 60, boiler 18 19 5 55 70
        QTest::newRow("the middle stretch, both series") << 1LL << 2LL << true << 5.0 << 22.0;
        // Index 3 alone holds set 60 and boiler 55, so the span is 55..60.
        QTest::newRow("one point") << 3LL << 3LL << true << 55.0 << 60.0;
        // The bounds are clipped to indexes 0..4, so the span is that of all points: low 5 from
        // the boiler at index 2, high 70 from the boiler at index 4.
        QTest::newRow("bounds beyond the points are cut") << -4LL << 99LL << true << 5.0 << 70.0;
        QTest::newRow("a stretch past the end has none") << 5LL << 9LL << false << 0.0 << 0.0;
        // Reversed bounds are not swapped: they give no span.
        QTest::newRow("first after last has none") << 3LL << 2LL << false << 0.0 << 0.0;
    }

    void spanOfAStretch()
    {
        QFETCH(qlonglong, first);
        QFETCH(qlonglong, last);
        QFETCH(bool, some);
        core::chart::ChartPoints points;
        const QList<double> set{20, 21, 22, 60, 60};
        const QList<double> boiler{18, 19, 5, 55, 70};
        for (int i = 0; i < set.size(); ++i) {
            points.setTemp.append(QPointF(i, set.at(i)));
            points.boilerTemp.append(QPointF(i, boiler.at(i)));
        }
        // first and last are both inclusive indexes, as the one-point row 3..3 shows.
        const auto span = core::chart::valueSpan(points, first, last);
        QCOMPARE(span.has_value(), some);
        // Rows without a span carry placeholder zeros, so low and high are only checked when a
        // span is expected.
        if (some) {
            QTEST(span->low, "low");
            QTEST(span->high, "high");
        }
    }
};

QTEST_GUILESS_MAIN(TestAxisScale)
#include "test_axis_scale.moc"
