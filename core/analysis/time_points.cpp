// Places the samples by their time and thins long lines to what a page can show.
#include "core/analysis/time_points.h"

#include "core/analysis/log_timeline.h"

#include <algorithm>

namespace core::analysis {

namespace {

// Keeps of each of maxPointsPerLine / 4 equal parts of the line its first,
// lowest, highest and last point, in their order.
QList<QPointF> thinned(const QList<QPointF> &line)
{
    const qsizetype limit = TimePoints::maxPointsPerLine;
    if (line.size() <= limit)
        return line;
    // Each part keeps at most four points, so a thinned line has no more than limit points.
    const qsizetype parts = limit / 4;
    QList<QPointF> kept;
    kept.reserve(limit);
    for (qsizetype part = 0; part < parts; ++part) {
        // The bounds are integer shares of the size; with 10 points and 3 parts the parts start at
        // 0, 3 and 6 and end at 10.
        const qsizetype from = line.size() * part / parts;
        const qsizetype to = line.size() * (part + 1) / parts;
        if (from >= to)
            continue;
        qsizetype low = from;
        qsizetype high = from;
        for (qsizetype i = from; i < to; ++i) {
            if (line.at(i).y() < line.at(low).y())
                low = i;
            if (line.at(i).y() > line.at(high).y())
                high = i;
        }
        QList<qsizetype> picks{from, low, high, to - 1};
        // Sorting and removing duplicates keeps the picks in time order and keeps a point only
        // once when it is both first and lowest, for example.
        std::sort(picks.begin(), picks.end());
        picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
        for (const qsizetype i : picks)
            kept.append(line.at(i));
    }
    return kept;
}

void closeLine(QList<QList<QPointF>> &lines, QList<QPointF> &line)
{
    if (!line.isEmpty())
        lines.append(thinned(line));
    // The line is cleared even when it was empty, so the next segment always starts fresh.
    line.clear();
}

} // namespace

TimePoints timePoints(const common::LogLines &rows)
{
    TimePoints points;
    const Timeline timeline = logTimeline(rows);
    if (timeline.rows.isEmpty())
        return points;
    // Rows stay in the log's order, which need not be the order in time, so the earliest and
    // latest rows are searched for and not taken from the ends.
    const auto [earliest, latest] = std::minmax_element(
        timeline.rows.cbegin(), timeline.rows.cend(),
        [](const TimedRow &a, const TimedRow &b) { return a.at < b.at; });
    const qint64 start = earliest->at;
    points.span = double(latest->at - start);

    QList<QPointF> set;
    QList<QPointF> boiler;
    for (const TimedRow &timed : timeline.rows) {
        const double x = double(timed.at - start);
        // Boiler points are drawn only for samples; a boiler value on a row without a set
        // temperature is not shown.
        if (timed.hasSetTemp) {
            set.append(QPointF(x, timed.setTemp));
            if (timed.hasBoilerTemp)
                boiler.append(QPointF(x, timed.boilerTemp));
        }
        // An interruption closes both lines, so the chart draws no segment across the gap.
        if (timed.interruptedAfter) {
            closeLine(points.setTemp, set);
            closeLine(points.boilerTemp, boiler);
        }
    }
    closeLine(points.setTemp, set);
    closeLine(points.boilerTemp, boiler);

    // The first mark is the midnight after start. Because secondsToMidnight never returns 0, a
    // start exactly at midnight puts its first mark one day later: a start of 86400 gives a first
    // mark at 172800.
    for (qint64 at = start + secondsToMidnight(start); at < latest->at;
         at += secondsToMidnight(at))
        points.midnights.append({double(at - start), timeOf(at).date()});
    return points;
}

} // namespace core::analysis
