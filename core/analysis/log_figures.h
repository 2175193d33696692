// The figures a technician checks on a log: run, boiler against set, interruptions, deviations, set steps, messages and days.
#pragma once

#include "core/common/log_line.h"
#include "core/analysis/log_timeline.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace core::analysis {

// The boiler counts as following the set temperature while it stays within
// this many degrees of it, both ends included.
inline constexpr int bandDegrees = 3;
// A stretch outside the band at least this long is a deviation the figures list.
inline constexpr qint64 minDeviationSeconds = 1800;

// The lists stop after this many entries and count the rest, so that a log
// of a million lines gives lists a window and a page can show.
inline constexpr int listedSteps = 500;
inline constexpr int listedMessages = 1000;
inline constexpr int listedPeriods = 500;      // interruptions, deviations and ramps
inline constexpr int listedDayMessages = 50;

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
    qint64 seconds = 0;   // the time its rows count, until the next step starts; the last step until the run's end
    int setTemp = 0;
    std::optional<BoilerStats> boiler;
};

// Time in which the boiler stayed outside the band around the set temperature.
struct OutsideStretch {
    QDateTime start;
    qint64 seconds = 0;
    int boilerMin = 0;
    int boilerMax = 0;
    bool below = false;   // the boiler was colder than the band
    bool above = false;   // the boiler was warmer than the band
    bool notReached = false;   // a ramp that did not reach the band within the company's limit
    QDateTime end() const { return start.addSecs(seconds); }
};

// The boiler's way into the band after the set temperature changed: from
// the change until its first value within the new band.
struct Ramp {
    QDateTime start;
    std::optional<int> fromTemp;   // the set temperature before; none at the run's start
    int toTemp = 0;
    qint64 seconds = 0;
    bool reached = false;          // the boiler came into the band; otherwise the step or the run ended first
};

// What the company decides about its protocols' figures.
struct FigureRules {
    // A ramp still outside the band after this long is a deviation ("Solltemperatur nicht erreicht").
    qint64 rampLimitSeconds = 12 * 3600;
};

struct DayFigures {
    QDate date;
    std::optional<int> setMin;
    std::optional<int> setMax;
    std::optional<BoilerStats> boiler;
    qint64 secondsInBand = 0;
    QList<MessageRow> messages;   // the first listedDayMessages
    int messageCount = 0;         // all of the day
    QList<Interruption> interruptions;   // those that begin or end on the day
};

// A list cut after its first entries, with the number of all of them.
template <typename T>
struct Listed {
    QList<T> items;
    int count = 0;
    int more() const { return count - int(items.size()); }
};

struct LogFigures {
    int lineCount = 0;
    // Message rows, the start and end rows among them.
    int messageCount = 0;
    // Messages between the first row (the start) and the last row (the end):
    // the unit's faults and notices during the run.
    int runMessageCount = 0;
    QString lastMessage;      // the text of the last row (the end line), when it is a message

    QDateTime start;          // earliest row time; invalid when no row has a date and a time
    QDateTime end;            // latest row time
    qint64 durationSeconds = 0;
    qint64 usualInterval = 0;

    Listed<Interruption> interruptions;
    qint64 interruptedSeconds = 0;

    std::optional<int> setMin;
    std::optional<int> setMax;
    std::optional<BoilerStats> boiler;

    qint64 sampledSeconds = 0;   // time counted for samples with a boiler temperature
    qint64 secondsInBand = 0;    // of which the boiler stayed within the band
    std::optional<double> bandShare() const
    {
        return sampledSeconds > 0 ? std::optional<double>(double(secondsInBand) / double(sampledSeconds))
                                  : std::nullopt;
    }
    std::optional<OutsideStretch> longestOutside;
    Listed<OutsideStretch> deviations;   // stretches of at least minDeviationSeconds, and ramps over the limit
    Listed<Ramp> ramps;

    Listed<SetStep> steps;
    Listed<MessageRow> messages;
    QList<DayFigures> days;   // ascending, one per calendar day that has rows
};

// The figures of a log's rows, in the order the log holds them.
//
// Rules:
// - Time follows the one rule of logTimeline: each row counts until the next
//   row unless the pause is an interruption. A row without a date or a time
//   cannot be placed in time and counts for the line and message figures only.
// - A sample is a row with a set temperature; rows without one (the start
//   and end rows, the unit's messages) count for messages only. The time a
//   row counts belongs to the last sample before it (a message does not
//   change what the unit does); an interruption ends that, so the time after
//   it belongs to no sample until the next one.
// - Boiler minimum, mean and maximum are taken over the samples that have a
//   boiler temperature; band time and stretches only over those as well.
// - A stretch outside the band runs while the time belongs to samples outside
//   it; a sample inside the band, a sample without a boiler temperature or an
//   interruption ends it.
// - When a sample changes the set temperature (or begins the run) with the
//   boiler outside the new band, the boiler's way into the band is a ramp and
//   no stretch: it lasts while the boiler stays on the side it came from and
//   gets no further from the band than it was, give or take the band's width;
//   a sample in the band ends it as reached, another step, the run's end or a
//   boiler moving away as not reached (a stretch begins then). An
//   interruption pauses it. A ramp longer than rules.rampLimitSeconds is a
//   deviation of its own kind (OutsideStretch::notReached).
// - Time that crosses midnight is split between the days. An interruption is
//   noted on the day it begins and on the day it ends.
// - A log without rows gives empty figures.
LogFigures logFigures(const common::LogLines &rows, const FigureRules &rules = {});

} // namespace core::analysis
