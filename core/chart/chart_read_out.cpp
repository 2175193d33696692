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

QStringList readOutLines(const DetailsChartPoints &points, const common::LogLines &lines, const platform::RegionalSettings &rs,
                         int point, double x, double reach)
{
    // Lines that no longer reach the points' rows (the table moved on) name nothing.
    const int count = lines.size();
    const qsizetype pointCount = points.rows.isEmpty() || points.rows.constLast() < count ? points.rows.size() : 0;
    const qsizetype markCount = points.marks.isEmpty() || points.marks.constLast().row < count ? points.marks.size() : 0;
    QStringList text;
    if (point >= 0 && point < pointCount && point < points.setTemp.size() && point < points.boilerTemp.size()) {
        const common::LogLine line = lines.at(points.rows.at(point));
        text << stamp(line.date, line.time, rs) << QStringLiteral("Soll: ") + degrees(!line.setTemp, points.setTemp.at(point).y())
             << QStringLiteral("Kessel: ") + degrees(!line.boilerTemp, points.boilerTemp.at(point).y());
    }
    // Marks within reach, by binary search over their places.
    const auto byX = [](const ChartMark &mark, double value) { return mark.x < value; };
    const qsizetype begin = std::lower_bound(points.marks.cbegin(), points.marks.cend(), x - reach, byX) - points.marks.cbegin();
    const qsizetype end = std::lower_bound(points.marks.cbegin() + begin, points.marks.cend(), x + reach, byX)
        - points.marks.cbegin();
    for (qsizetype i = begin; i < end && i - begin < marksNamed && i < markCount; ++i) {
        const common::LogLine line = lines.at(points.marks.at(i).row);
        text << stamp(line.date, line.time, rs) + QStringLiteral("  ") + line.message;
    }
    if (end - begin > marksNamed)
        text << QStringLiteral("… und %1 weitere").arg(end - begin - marksNamed);
    return text;
}

} // namespace core::chart
