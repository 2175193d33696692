// Places the rows in time and finds the interruptions, in one pass and one sort of the intervals.
#include "core/analysis/log_timeline.h"

#include <algorithm>
#include <vector>

namespace core::analysis {

namespace {

constexpr qint64 secondsPerDay = 86400;
// The Julian day number of 1970-01-01, so that the day and second arithmetic below counts from
// that date.
const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();

// The day of a second, rounded down also before 1970.
qint64 dayOf(qint64 seconds)
{
    // This is floor division, so negative seconds fall on the day before: -1 gives -((1 + 86399) /
    // 86400) = -1, that is 1969-12-31, where plain division would give day 0.
    return seconds >= 0 ? seconds / secondsPerDay : -((-seconds + secondsPerDay - 1) / secondsPerDay);
}

} // namespace

// Plain arithmetic on the day number and the second of the day: a log of a
// million lines places its rows without building a date-time for each.
std::optional<qint64> secondsOf(const common::LogLine &row)
{
    if (!row.date.isValid() || !row.time.isValid())
        return std::nullopt;
    // Milliseconds are dropped. For example, 1970-01-02 00:00:30 gives 1 * 86400 + 30 = 86430.
    return (row.date.toJulianDay() - epochDay) * secondsPerDay + row.time.msecsSinceStartOfDay() / 1000;
}

QDate dateOf(qint64 seconds)
{
    return QDate::fromJulianDay(epochDay + dayOf(seconds));
}

std::optional<TimedRow> placedRow(const common::LogLine &row, int index)
{
    const std::optional<qint64> at = secondsOf(row);
    if (!at)
        return std::nullopt;
    // A missing temperature is stored as 0 with its has-flag false, and only the flag tells it
    // from a real 0.
    return TimedRow{.row = index, .hasSetTemp = row.setTemp.has_value(), .hasBoilerTemp = row.boilerTemp.has_value(), .at = *at,
                    .setTemp = row.setTemp.value_or(0), .boilerTemp = row.boilerTemp.value_or(0)};
}

QDateTime timeOf(qint64 seconds)
{
    const qint64 day = dayOf(seconds);
    // The second of the day is what remains after the whole days, and UTC is used so that no
    // daylight-saving shift changes the clock time.
    return QDateTime(QDate::fromJulianDay(epochDay + day),
                     QTime::fromMSecsSinceStartOfDay(int(seconds - day * secondsPerDay) * 1000), Qt::UTC);
}

qint64 secondsToMidnight(qint64 seconds)
{
    // 86430 gives (1 + 1) * 86400 - 86430 = 86370. A time exactly at midnight gives a full 86400,
    // never 0.
    return (dayOf(seconds) + 1) * secondsPerDay - seconds;
}

bool isInterruption(qint64 pause, qint64 usualInterval)
{
    // Both bounds must hold. With a usual interval of 60, a pause needs at least 600 seconds; with
    // 300, more than 900. With a usual interval of 0, only the 600 seconds apply.
    return pause >= minInterruptionSeconds && pause > interruptionIntervals * usualInterval;
}

Timeline logTimeline(const common::LogLines &rows)
{
    QList<TimedRow> placed;
    placed.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // Rows without a date or a time are skipped, but each placed row keeps its index i in the
        // rows given.
        if (const auto timed = placedRow(rows.at(i), i))
            placed.append(*timed);
    }
    return logTimeline(std::move(placed));
}

Timeline logTimeline(QList<TimedRow> placed)
{
    Timeline timeline;
    timeline.rows = std::move(placed);

    std::vector<qint64> intervals;
    intervals.reserve(size_t(timeline.rows.size()));
    for (qsizetype k = 1; k < timeline.rows.size(); ++k) {
        const qint64 interval = timeline.rows.at(k).at - timeline.rows.at(k - 1).at;
        // Zero and backward steps are left out, so rows written in the same second do not drag the
        // median down.
        if (interval > 0)
            intervals.push_back(interval);
    }
    if (!intervals.empty()) {
        // The lower middle: with 4 intervals this is index 1. nth_element only partly orders the
        // vector, which is enough to find the median.
        const auto middle = intervals.begin() + qsizetype(intervals.size() - 1) / 2;
        std::nth_element(intervals.begin(), middle, intervals.end());
        timeline.usualInterval = *middle;
    }

    for (qsizetype k = 0; k + 1 < timeline.rows.size(); ++k) {
        TimedRow &row = timeline.rows[k];
        const qint64 pause = timeline.rows.at(k + 1).at - row.at;
        // After a backward or same-second step, the row keeps span 0 and is no interruption.
        if (pause <= 0)
            continue;
        if (isInterruption(pause, timeline.usualInterval)) {
            timeline.interruptions.append(Interruption{timeOf(row.at), timeOf(timeline.rows.at(k + 1).at)});
            timeline.interruptedSeconds += pause;
            // An interrupted row keeps span 0. Its flag lets passes such as the chart's break
            // their lines there.
            row.interruptedAfter = true;
            continue;
        }
        row.span = pause;
    }
    return timeline;
}

} // namespace core::analysis
