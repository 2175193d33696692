// The chart's points under the details rule and the protocol rule, and the read-out's texts, from plain lines.
#include "core/chart/chart_points.h"
#include "core/chart/chart_read_out.h"

#include <QtTest>

namespace {

// Lines written "set|boiler|message|yyyy-MM-dd": an empty part is a field
// without a value; without a date part the line is of 2024-03-04.
core::common::LogLineList logOf(const QStringList &texts)
{
    // Each line's time is 10:00 plus one minute for every line already added, so the line at index
    // n is at 10:00 plus n minutes; parts.value gives an empty string for a missing part.
    core::common::LogLineList log;
    for (const QString &text : texts) {
        const QStringList parts = text.split(QLatin1Char('|'));
        // An empty part gives no value at all; any other text goes through toInt, which gives 0
        // for text that is no number.
        const auto number = [](const QString &part) { return part.isEmpty() ? std::nullopt : std::optional<int>(part.toInt()); };
        // A missing or empty fourth part falls back to 2024-03-04; any other text is read as an
        // ISO date.
        const QString date = parts.value(3);
        log.append(core::common::LogLine{date.isEmpty() ? QDate(2024, 3, 4) : QDate::fromString(date, Qt::ISODate),
                                         QTime(10, 0).addSecs(60 * log.size()), parts.value(2), number(parts.value(0)),
                                         number(parts.value(1))});
    }
    return log;
}

} // namespace

// Checks chartPoints under the details rule and the protocol rule, that detailsChartPoints agrees
// with the details rule, the rows and message marks kept under each rule, and the texts
// readOutLines builds.
class TestChartPoints : public QObject {
    Q_OBJECT
private slots:
        void points_data()
    {
        QTest::addColumn<bool>("protocolRule");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<QPointF>>("setPoints");
        QTest::addColumn<QList<QPointF>>("boilerPoints");
        QTest::addColumn<QStringList>("dayStarts");
        QTest::addColumn<int>("positions");

        using Points = QList<QPointF>;
        // Under the details rule this gives: "20|18" at x 0, "25|21" at x 1 and "30|" at x 2 with
        // boiler 0; the message rows and the set values 0, -5 and empty are dropped without
        // leaving a position.
        const QStringList mixed{
            "||Programm gestartet", "20|18", "||Tür offen", "||Brenner Störung", "25|21", "0|22", "-5|23", "|24", "30|",
        };
        QTest::newRow("details: message rows leave no gaps, 0, negative and empty set temperatures give no point")
            << false << mixed << Points{{0, 20}, {1, 25}, {2, 30}} << Points{{0, 18}, {1, 21}, {2, 0}} << QStringList{} << 3;
        // Under the details rule an empty boiler value still gives a boiler point, at 0, as long
        // as the set value gives a point.
        QTest::newRow("details: set 20 with empty boiler gives 20 and 0")
            << false << QStringList{"20|"} << Points{{0, 20}} << Points{{0, 0}} << QStringList{} << 1;
        QTest::newRow("details: only empty, zero and negative set temperatures")
            << false << QStringList{"||Start", "0|10", "-1|10", "|10"} << Points{} << Points{} << QStringList{} << 0;
        // The details chart keeps two bytes a temperature until a value needs more.
        QTest::newRow("details: temperatures beyond two bytes")
            << false << QStringList{"20|18", "40000|-40000", "25|21"} << Points{{0, 20}, {1, 40000}, {2, 25}}
            << Points{{0, 18}, {1, -40000}, {2, 21}} << QStringList{} << 3;
        QTest::newRow("details: log without lines") << false << QStringList{} << Points{} << Points{} << QStringList{} << 0;
        // Every line takes a position and its date label; an empty value gives
        // its series no point there, while 0 and negative values are points.
        QTest::newRow("protocol: message rows give no point, values of 0 and below do")
            << true << QStringList{"||Start|2024-03-04", "20|18||2024-03-04", "||Stromausfall|2024-03-04", "-5||x|2024-03-05",
                                   "0|19||2024-03-05", "||Ende|2024-03-05"}
            << Points{{1, 20}, {3, -5}, {4, 0}} << Points{{1, 18}, {4, 19}}
            << QStringList{"0@2024-03-04", "3@2024-03-05"} << 6;
        QTest::newRow("protocol: log without lines") << true << QStringList{} << Points{} << Points{} << QStringList{} << 0;
    }

    void points()
    {
        QFETCH(bool, protocolRule);
        QFETCH(QStringList, lines);
        QFETCH(QList<QPointF>, setPoints);
        QFETCH(QList<QPointF>, boilerPoints);
        QFETCH(QStringList, dayStarts);
        QFETCH(int, positions);

        // Both rules return the same ChartPoints type, so one set of checks covers both.
        const core::chart::ChartPoints points =
            core::chart::chartPoints(logOf(lines), protocolRule ? core::chart::protocolChartRule : core::chart::detailsChartRule);

        QCOMPARE(points.setTemp, setPoints);
        QCOMPARE(points.boilerTemp, boilerPoints);
        QCOMPARE(points.positions, positions);
        QStringList starts;
        // Each day start is a pair of a position and a date, written as "position@date" to compare
        // as text.
        for (const auto &[at, date] : points.dayStarts)
            starts.append(QStringLiteral("%1@%2").arg(at).arg(date.toString(Qt::ISODate)));
        QCOMPARE(starts, dayStarts);

        // Only the details rule has a detailsChartPoints counterpart to compare against.
        if (protocolRule)
            return;
        // The details chart's own points hold the same as the rule's points.
        const core::chart::DetailsChartPoints details = core::chart::detailsChartPoints(logOf(lines));
        QCOMPARE(details.setTemp.mid(0, details.setTemp.size()), setPoints);
        QCOMPARE(details.boilerTemp.mid(0, details.boilerTemp.size()), boilerPoints);
        QCOMPARE(details.positions, positions);
        QCOMPARE(details.rows, points.rows);
        QCOMPARE(details.marks.size(), points.marks.size());
        // Marks are compared by x and row only.
        for (qsizetype i = 0; i < details.marks.size(); ++i) {
            QCOMPARE(details.marks.at(i).x, points.marks.at(i).x);
            QCOMPARE(details.marks.at(i).row, points.marks.at(i).row);
        }
    }

    // Marks as "x@row", with x to two places.
    void rowsAndMarks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("marks");

        // Rows 1 and 2 hold the points; Start at row 0 lies before point x 0 and gets x -0.5, and
        // Ende at row 3 lies after point x 1 and gets x 1.5.
        QTest::newRow("start before the first point, end after the last")
            << QStringList{"||Start", "20|18", "21|19", "||Ende"} << QList<int>{1, 2}
            << QStringList{"-0.50@0", "1.50@3"};
        // The points are rows 0 (x 0) and 6 (x 1); the messages at rows 1, 3 and 5 split that gap
        // into four parts, at 0.25, 0.50 and 0.75, while row 2 (set 0) and row 4 (no text) give
        // neither point nor mark.
        QTest::newRow("messages in one gap share it evenly, rows without text or point are skipped")
            << QStringList{"20|18", "||Tür offen", "0|5", "||Störung", "|", "||Tür zu", "25|21"} << QList<int>{0, 6}
            << QStringList{"0.25@1", "0.50@3", "0.75@5"};
        QTest::newRow("a message on a row with a point stands at the point")
            << QStringList{"20|18", "22|19|Brenner an", "24|20"} << QList<int>{0, 1, 2} << QStringList{"1.00@1"};
        QTest::newRow("a message of blanks is no message")
            << QStringList{"20|18", "||   ", "21|19"} << QList<int>{0, 2} << QStringList{};
        // "0|10" gives no point under the details rule, so there is nothing for Start and Ende to
        // stand between, and no marks are kept.
        QTest::newRow("no points: no marks") << QStringList{"||Start", "0|10", "||Ende"} << QList<int>{}
                                             << QStringList{};
        QTest::newRow("log without lines") << QStringList{} << QList<int>{} << QStringList{};
    }

    void rowsAndMarks()
    {
        QFETCH(QStringList, lines);
        const core::common::LogLineList log = logOf(lines);

        const core::chart::ChartPoints points = core::chart::chartPoints(log, core::chart::detailsChartRule);
        QStringList marks;
        // x is written to two places, so fractional mark positions compare as text.
        for (const core::chart::ChartMark &mark : points.marks)
            marks.append(QStringLiteral("%1@%2").arg(mark.x, 0, 'f', 2).arg(mark.row));
        QTEST(points.rows, "rows");
        QTEST(marks, "marks");

        // The protocol's rule keeps neither.
        const core::chart::ChartPoints protocol = core::chart::chartPoints(log, core::chart::protocolChartRule);
        QVERIFY(protocol.rows.isEmpty());
        QVERIFY(protocol.marks.isEmpty());
    }

    // The read-out names the line behind a point and the messages near it, all
    // taken from the lines once: lines of 2024-03-04 from 10:00, a minute apart.
    void readOut_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("point");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("reach");
        QTest::addColumn<QStringList>("expected");

        // Rows: Start at 10:00, point 0 at 10:01, point 1 at 10:02 with an empty boiler value, Tür
        // offen at 10:03, point 2 at 10:04.
        const QStringList log{"||Start", "20|18", "21|", "||Tür offen", "22|19"};
        // Point 1 stands at x 1; Tür offen stands at 1.5, within the reach of 0.6, while Start at
        // -0.5 is too far off; the boiler shows "–" because the line has no value there, although
        // the details rule's point for it is 0.
        QTest::newRow("a point and the message after it")
            << log << 1 << 1.0 << 0.6
            << QStringList{"04.03.2024 10:02:00", "Soll: 21 °C", "Kessel: –", "04.03.2024 10:03:00  Tür offen"};
        QTest::newRow("a point alone") << log << 0 << 0.0 << 0.2
                                       << QStringList{"04.03.2024 10:01:00", "Soll: 20 °C", "Kessel: 18 °C"};
        // Point -1 names no point; at x -0.5 with a reach of 0.1 only the Start mark is near.
        QTest::newRow("no point, the message before the first")
            << log << -1 << -0.5 << 0.1 << QStringList{"04.03.2024 10:00:00  Start"};
        // Seven messages between the points at x 0 and x 1 stand at eighths, 0.125 to 0.875, all
        // within 0.5 of x 0.5.
        QStringList many{"20|18"};
        for (int i = 1; i <= 7; ++i)
            many << QStringLiteral("||Störung %1").arg(i);
        many << "21|19";
        QTest::newRow("five messages named, the rest counted")
            << many << -1 << 0.5 << 0.5
            << QStringList{"04.03.2024 10:01:00  Störung 1", "04.03.2024 10:02:00  Störung 2", "04.03.2024 10:03:00  Störung 3",
                           "04.03.2024 10:04:00  Störung 4", "04.03.2024 10:05:00  Störung 5", "… und 2 weitere"};
    }

    void readOut()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, point);
        QFETCH(double, x);
        QFETCH(double, reach);
        const core::common::LogLineList log = logOf(lines);
        // The dates and the degree texts follow the German regional settings passed in, as
        // dd.MM.yyyy and "°C".
        QTEST(core::chart::readOutLines(core::chart::detailsChartPoints(log), log, platform::RegionalSettings::german(), point, x,
                                        reach),
              "expected");
    }
};

QTEST_GUILESS_MAIN(TestChartPoints)
#include "test_chart_points.moc"
