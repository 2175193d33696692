// The one rule for a log's time: the usual interval, the interruptions, and how long each row counts.
#pragma once

#include "core/common/log_line.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace core::analysis {

// A pause between two rows is an interruption (the unit recorded nothing:
// switched off, a power cut) when it is longer than this many usual intervals
// and at least minInterruptionSeconds long.
inline constexpr qint64 interruptionIntervals = 3;
inline constexpr qint64 minInterruptionSeconds = 600;

// A row placed in time, with the temperatures the passes over the timeline
// need, so that the lines of a long log are read once, not once more per pass.
struct TimedRow {
    int row = 0;        // index in the rows given
    bool interruptedAfter = false;   // the pause after it is an interruption
    bool hasSetTemp = false;
    bool hasBoilerTemp = false;
    qint64 at = 0;      // seconds of the unit's wall clock, see secondsOf
    qint64 span = 0;    // how long the row counts: until the next row, or 0
    qint32 setTemp = 0;      // valid with hasSetTemp
    qint32 boilerTemp = 0;   // valid with hasBoilerTemp

    std::optional<int> boiler() const { return hasBoilerTemp ? std::optional<int>(boilerTemp) : std::nullopt; }
};

struct Interruption {
    QDateTime start;    // the last row before the pause
    QDateTime end;      // the first row after it
    qint64 seconds() const { return start.secsTo(end); }
};

struct Timeline {
    QList<TimedRow> rows;             // the rows with a date and a time, in the log's order
    qint64 usualInterval = 0;         // 0 when no two rows lie apart in time
    QList<Interruption> interruptions;
    qint64 interruptedSeconds = 0;    // their sum
};

// The unit's wall-clock time of a row, in seconds from 1970-01-01 00:00;
// none without a date or a time. Read without a time zone, so no
// daylight-saving shift enters the arithmetic, and a day is always 86,400 seconds.
std::optional<qint64> secondsOf(const common::LogLine &row);
QDateTime timeOf(qint64 seconds);
// The date of such a second: a placed row's own date.
QDate dateOf(qint64 seconds);
// The row at index placed in time with its temperatures; none without a date or a time.
std::optional<TimedRow> placedRow(const common::LogLine &row, int index);
// Seconds from the given time to the next midnight.
qint64 secondsToMidnight(qint64 seconds);

// Whether a pause between two consecutive rows is an interruption.
bool isInterruption(qint64 pause, qint64 usualInterval);

// The rule:
// - The usual interval is the median of the positive intervals between
//   consecutive rows that have a date and a time (rows written in the same
//   second are one moment, not an interval; of an even number the lower middle).
// - A pause between two such rows that is an interruption (isInterruption)
//   counts for no row; every other row counts until the next row. A row
//   earlier than the one before, and the last row, count nothing.
Timeline logTimeline(const common::LogLines &rows);
// The same for rows placed already (placedRow): each row with a date and a
// time, in the log's order.
Timeline logTimeline(QList<TimedRow> placed);

} // namespace core::analysis
