// Places the rows in time and finds the interruptions, in one pass and one sort of the intervals.
#include "core/analysis/log_timeline.h"

#include <algorithm>
#include <vector>

namespace core::analysis {

namespace {

const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

std::optional<qint64> secondsOf(const LogRow &row)
{
    if (!row.date.isValid() || !row.time.isValid())
        return std::nullopt;
    return epoch.secsTo(QDateTime(row.date, row.time, Qt::UTC));
}

QDateTime timeOf(qint64 seconds)
{
    return epoch.addSecs(seconds);
}

bool isInterruption(qint64 pause, qint64 usualInterval)
{
    return pause >= minInterruptionSeconds && pause > interruptionIntervals * usualInterval;
}

Timeline logTimeline(const QList<LogRow> &rows)
{
    Timeline timeline;
    timeline.rows.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        if (const auto at = secondsOf(rows.at(i)))
            timeline.rows.append(TimedRow{i, *at, 0});
    }

    std::vector<qint64> intervals;
    intervals.reserve(size_t(timeline.rows.size()));
    for (qsizetype k = 1; k < timeline.rows.size(); ++k) {
        const qint64 interval = timeline.rows.at(k).at - timeline.rows.at(k - 1).at;
        if (interval > 0)
            intervals.push_back(interval);
    }
    if (!intervals.empty()) {
        const auto middle = intervals.begin() + qsizetype(intervals.size() - 1) / 2;
        std::nth_element(intervals.begin(), middle, intervals.end());
        timeline.usualInterval = *middle;
    }

    for (qsizetype k = 0; k + 1 < timeline.rows.size(); ++k) {
        TimedRow &row = timeline.rows[k];
        const qint64 pause = timeline.rows.at(k + 1).at - row.at;
        if (pause <= 0)
            continue;
        if (isInterruption(pause, timeline.usualInterval)) {
            timeline.interruptions.append(Interruption{timeOf(row.at), timeOf(timeline.rows.at(k + 1).at)});
            timeline.interruptedSeconds += pause;
            row.interruptedAfter = true;
            continue;
        }
        row.span = pause;
    }
    return timeline;
}

} // namespace core::analysis
