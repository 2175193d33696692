// Thinning a long line to its pixel columns: what is kept must draw the same line.
#include "core/chart/drawn_points.h"

#include <QtTest>

#include <algorithm>

namespace {

// x is the index of each point, so x can be used to look a point up again.
QList<QPointF> line(const QList<qreal> &values)
{
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i)
        points.append(QPointF(i, values.at(i)));
    return points;
}

// A wavy line with spikes, the same on every run.
QList<QPointF> wavy(int count)
{
    QList<qreal> values;
    for (int i = 0; i < count; ++i)
        values.append(40 + 20 * std::sin(i / 300.0) + (i % 97 == 0 ? 35 : 0) - (i % 89 == 0 ? 30 : 0) + (i * 7919 % 13));
    return line(values);
}

} // namespace

class TestDrawnPoints : public QObject {
    Q_OBJECT
private slots:
    void shortStretchesComeBackWhole_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QPointF>>("drawn");
        const QList<QPointF> five = line({20, 21, 25, 19, 30});
        // Five points over 100 columns come back unchanged.
        QTest::newRow("all of them") << 0 << 4 << 100 << five;
        QTest::newRow("a stretch") << 1 << 3 << 100 << five.mid(1, 3);
        QTest::newRow("bounds beyond the points are cut") << -3 << 9 << 100 << five;
        // Four points over two columns, two per column, still come back whole.
        QTest::newRow("two points per column") << 0 << 3 << 2 << five.mid(0, 4);
        QTest::newRow("nothing in the stretch") << 6 << 9 << 100 << QList<QPointF>{};
        // Reversed bounds give no points rather than a swapped stretch.
        QTest::newRow("first after last") << 3 << 1 << 100 << QList<QPointF>{};
    }

    void shortStretchesComeBackWhole()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, columns);
        QTEST(core::chart::drawnPoints(line({20, 21, 25, 19, 30}), first, last, columns), "drawn");
    }

    void longStretchesKeepEveryColumnsExtremes_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("columns");
        QTest::newRow("100,000 points over 1,800 columns") << 0 << 99999 << 1800;
        QTest::newRow("a stretch that does not divide evenly") << 12345 << 54321 << 997;
        // 500..2510 is 2011 points over 1000 columns.
        QTest::newRow("just over two points per column") << 500 << 2510 << 1000;
    }

    void longStretchesKeepEveryColumnsExtremes()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, columns);
        const QList<QPointF> points = wavy(100000);
        const QList<QPointF> drawn = core::chart::drawnPoints(points, first, last, columns);

        // The kept points are held to at most four per column.
        QVERIFY(drawn.size() <= 4 * columns);
        QCOMPARE(drawn.first(), points.at(first));
        QCOMPARE(drawn.last(), points.at(last));
        // Kept points are points of the line, in their order.
        for (int i = 0; i < drawn.size(); ++i) {
            // As x is the index, each kept point must equal the line's point at that index.
            QCOMPARE(drawn.at(i), points.at(int(drawn.at(i).x())));
            if (i > 0)
                QVERIFY(drawn.at(i).x() > drawn.at(i - 1).x());
        }
        // Each column's lowest and highest value is kept, so the line reaches
        // the same pixels.
        const qint64 count = last - first + 1;
        int kept = 0;
        for (qint64 column = 0; column < columns; ++column) {
            // Columns split the count points with integer division: for 2011 points over 1000
            // columns, column 0 covers indexes 500 and 501, since its end is 500 + 2011 / 1000 =
            // 502.
            const int begin = int(first + column * count / columns);
            const int end = int(first + (column + 1) * count / columns);
            // A column can get no points when there are fewer points than columns; it is skipped.
            if (begin == end)
                continue;
            qreal low = points.at(begin).y();
            qreal high = low;
            for (int i = begin; i < end; ++i) {
                low = std::min(low, points.at(i).y());
                high = std::max(high, points.at(i).y());
            }
            qreal keptLow = qInf();
            qreal keptHigh = -qInf();
            // The kept points are sorted by x, so kept moves forward once through them, taking
            // those with x below the column's end for this column.
            for (; kept < drawn.size() && drawn.at(kept).x() < end; ++kept) {
                keptLow = std::min(keptLow, drawn.at(kept).y());
                keptHigh = std::max(keptHigh, drawn.at(kept).y());
            }
            QCOMPARE(keptLow, low);
            QCOMPARE(keptHigh, high);
        }
        // Every kept point fell into one of the columns.
        QCOMPARE(kept, drawn.size());
    }
};

QTEST_GUILESS_MAIN(TestDrawnPoints)
#include "test_drawn_points.moc"
