// The read-out's texts, built from values taken from the log lines, so that the chart view draws without them.
#include "core/chart/chart_read_out.h"

#include "core/chart/chart_points.h"

#include <QPointF>

#include <algorithm>

namespace core::chart {

namespace {

// How many marks the read-out names at most.
constexpr qsizetype marksNamed = 5;

QString degrees(bool empty, double value)
{
    return empty ? QStringLiteral("–") : QString::number(int(value)) + QStringLiteral(" °C");
}

QString stamp(const QDate &date, const QTime &time, const platform::RegionalSettings &rs)
{
    return (date.isValid() ? common::dateToText(date, rs) : QString()) + QLatin1Char(' ')
        + (time.isValid() ? common::timeToText(time, rs) : QString());
}

} // namespace

ChartReadOut chartReadOut(const common::LogLines &lines, const ChartPoints &points)
{
    ChartReadOut readOut;
    readOut.points.reserve(points.rows.size());
    for (const int row : points.rows) {
        const common::LogLine line = lines.at(row);
        readOut.points.append(ChartReadOut::Point{line.date, line.time, !line.setTemp, !line.boilerTemp});
    }
    readOut.marks.reserve(points.marks.size());
    for (const ChartMark &mark : points.marks) {
        common::LogLine line = lines.at(mark.row);
        readOut.marks.append(ChartReadOut::Mark{line.date, line.time, std::move(line.message)});
    }
    return readOut;
}

namespace {

// pointAt(point) gives the point's ChartReadOut::Point, markAt(i) the i-th
// mark's ChartReadOut::Mark; pointCount says which points have one.
template <class Points, class PointAt, class MarkAt>
QStringList linesOf(const Points &points, qsizetype pointCount, qsizetype markCount, const PointAt &pointAt,
                    const MarkAt &markAt, const platform::RegionalSettings &rs, int point, double x, double reach)
{
    QStringList lines;
    if (point >= 0 && point < pointCount && point < points.setTemp.size() && point < points.boilerTemp.size()) {
        const ChartReadOut::Point at = pointAt(point);
        lines << stamp(at.date, at.time, rs) << QStringLiteral("Soll: ") + degrees(at.setEmpty, points.setTemp.at(point).y())
              << QStringLiteral("Kessel: ") + degrees(at.boilerEmpty, points.boilerTemp.at(point).y());
    }
    // Marks within reach, by binary search over their places.
    const auto byX = [](const ChartMark &mark, double value) { return mark.x < value; };
    const qsizetype begin = std::lower_bound(points.marks.cbegin(), points.marks.cend(), x - reach, byX) - points.marks.cbegin();
    const qsizetype end = std::lower_bound(points.marks.cbegin() + begin, points.marks.cend(), x + reach, byX)
        - points.marks.cbegin();
    for (qsizetype i = begin; i < end && i - begin < marksNamed && i < markCount; ++i) {
        const ChartReadOut::Mark mark = markAt(i);
        lines << stamp(mark.date, mark.time, rs) + QStringLiteral("  ") + mark.message;
    }
    if (end - begin > marksNamed)
        lines << QStringLiteral("… und %1 weitere").arg(end - begin - marksNamed);
    return lines;
}

} // namespace

QStringList readOutLines(const ChartPoints &points, const ChartReadOut &readOut, const platform::RegionalSettings &rs, int point,
                         double x, double reach)
{
    return linesOf(
        points, readOut.points.size(), readOut.marks.size(), [&](qsizetype i) { return readOut.points.at(i); },
        [&](qsizetype i) { return readOut.marks.at(i); }, rs, point, x, reach);
}

QStringList readOutLines(const DetailsChartPoints &points, const common::LogLines &lines, const platform::RegionalSettings &rs,
                         int point, double x, double reach)
{
    const auto pointAt = [&](qsizetype i) {
        const common::LogLine line = lines.at(points.rows.at(i));
        return ChartReadOut::Point{line.date, line.time, !line.setTemp, !line.boilerTemp};
    };
    const auto markAt = [&](qsizetype i) {
        common::LogLine line = lines.at(points.marks.at(i).row);
        return ChartReadOut::Mark{line.date, line.time, std::move(line.message)};
    };
    // Lines that no longer reach the points' rows (the table moved on) name nothing.
    const int count = lines.size();
    const qsizetype pointCount = points.rows.isEmpty() || points.rows.constLast() < count ? points.rows.size() : 0;
    const qsizetype markCount = points.marks.isEmpty() || points.marks.constLast().row < count ? points.marks.size() : 0;
    return linesOf(points, pointCount, markCount, pointAt, markAt, rs, point, x, reach);
}

} // namespace core::chart
