// The figures a technician checks on a log: run, boiler against set, set steps, messages and days.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace core::analysis {

// One LogData row as the figures read it. A temperature without a value is an
// empty optional.
struct LogRow {
    QDate date;
    QTime time;
    QString message;
    std::optional<int> setTemp;
    std::optional<int> boilerTemp;
};

// A row is a message row when its message holds more than blanks. The
// figures and the chart's marks count the same rows.
inline bool isMessageText(const QString &text)
{
    return !text.trimmed().isEmpty();
}

// The boiler counts as following the set temperature while it stays within
// this many degrees of it, both ends included.
inline constexpr int bandDegrees = 3;
// A row's time span ends at the next row's time, but never lasts longer than
// this: a longer silence means the unit recorded nothing (switched off, power
// cut), and that time is counted as a gap, not as the last known state.
inline constexpr qint64 maxRowSpanSeconds = 3600;

struct BoilerStats {
    int min = 0;
    int max = 0;
    double mean = 0;   // over the sample rows, which the unit writes at a fixed interval
};

struct MessageRow {
    int row = 0;       // index in the rows given, so that a view can select it
    QDate date;
    QTime time;
    QString text;
};

// A run of consecutive samples with the same set temperature.
struct SetStep {
    QDateTime start;
    qint64 seconds = 0;   // until the next step starts; the last step until the run's end
    int setTemp = 0;
    std::optional<BoilerStats> boiler;
};

struct OutsideStretch {
    QDateTime start;
    qint64 seconds = 0;
};

struct DayFigures {
    QDate date;
    std::optional<int> setMin;
    std::optional<int> setMax;
    std::optional<BoilerStats> boiler;
    qint64 secondsInBand = 0;
    QList<MessageRow> messages;
};

struct LogFigures {
    int lineCount = 0;
    int messageCount = 0;
    // Messages between the first row (the start) and the last row (the end):
    // the unit's faults and notices during the run.
    int runMessageCount = 0;

    QDateTime start;          // earliest row time; invalid when no row has a date and a time
    QDateTime end;            // latest row time
    qint64 durationSeconds = 0;

    std::optional<int> setMin;
    std::optional<int> setMax;
    std::optional<BoilerStats> boiler;

    qint64 sampledSeconds = 0;   // time covered by samples with a boiler temperature
    qint64 secondsInBand = 0;    // of which the boiler stayed within the band
    std::optional<double> bandShare() const
    {
        return sampledSeconds > 0 ? std::optional<double>(double(secondsInBand) / double(sampledSeconds))
                                  : std::nullopt;
    }
    std::optional<OutsideStretch> longestOutside;

    QList<SetStep> steps;
    QList<MessageRow> messages;
    QList<DayFigures> days;   // ascending, one per calendar day that has rows
};

// The figures of a log's rows, in the order the log holds them.
//
// Rules:
// - Time comes from each row's date and time, read as the unit's wall-clock
//   time (no time zone, no daylight-saving shift). A row without a date or a
//   time cannot be placed in time and counts for the line and message figures only.
// - A sample is a row with a set temperature; rows without one (the start
//   and end rows, the unit's messages) count for messages only.
// - Each sample counts from its own time until the next row's time (at most
//   maxRowSpanSeconds; a row earlier than the one before counts nothing). The
//   last row's span is empty. Spans that cross midnight are split between the days.
// - Boiler minimum, mean and maximum are taken over the samples that have a
//   boiler temperature; band time and stretches only over those as well.
// - A stretch outside the band runs over consecutive samples outside it;
//   message rows between them do not end it, a sample inside the band, a
//   sample without a boiler temperature or a gap does.
// - A log without rows gives empty figures.
LogFigures logFigures(const QList<LogRow> &rows);

} // namespace core::analysis
