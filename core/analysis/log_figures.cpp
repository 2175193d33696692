// Works the figures out in one pass over the rows placed in time, so that a log of a million lines stays quick.
#include "core/analysis/log_figures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace core::analysis {

namespace {

struct BoilerSum {
    qint64 sum = 0;
    int count = 0;
    int min = 0;
    int max = 0;

    void add(int value)
    {
        min = count == 0 ? value : std::min(min, value);
        max = count == 0 ? value : std::max(max, value);
        sum += value;
        ++count;
    }
    std::optional<BoilerStats> stats() const
    {
        if (count == 0)
            return std::nullopt;
        return BoilerStats{min, max, double(sum) / double(count)};
    }
};

struct SetRange {
    std::optional<int> min;
    std::optional<int> max;

    void add(int value)
    {
        min = min ? std::min(*min, value) : value;
        max = max ? std::max(*max, value) : value;
    }
};

struct DaySum {
    SetRange set;
    BoilerSum boiler;
    qint64 secondsInBand = 0;
    QList<MessageRow> messages;
    int messageCount = 0;
    QList<Interruption> interruptions;
};

struct StepSum {
    qint64 start = 0;
    int setTemp = 0;
    qint64 seconds = 0;
    BoilerSum boiler;
};

template <typename T>
void addListed(Listed<T> &list, const T &item, int limit)
{
    if (list.items.size() < limit)
        list.items.append(item);
    ++list.count;
}

// Adds band time from the row's time on to its day, and what crosses
// midnight to the days after it.
void addToDays(std::map<QDate, DaySum> &days, DaySum &day, qint64 from, qint64 seconds)
{
    qint64 part = std::min(seconds, secondsToMidnight(from));
    day.secondsInBand += part;
    while (seconds > part) {
        seconds -= part;
        from += part;
        part = std::min(seconds, secondsToMidnight(from));
        days[timeOf(from).date()].secondsInBand += part;
    }
}

// Where a boiler temperature stands against the band around the set
// temperature: -1 below, 0 within, 1 above. Wide arithmetic, so values at
// the ends of the integer range compare correctly.
int againstBand(int boilerTemp, int setTemp)
{
    const qint64 difference = qint64(boilerTemp) - qint64(setTemp);
    if (difference < -bandDegrees)
        return -1;
    return difference > bandDegrees ? 1 : 0;
}

// The state the unit is in: the last sample, until an interruption.
struct Sample {
    int setTemp = 0;
    std::optional<int> boilerTemp;
};

} // namespace

LogFigures logFigures(const LogLines &rows)
{
    LogFigures figures;
    const int n = int(rows.size());
    figures.lineCount = n;

    std::map<QDate, DaySum> days;
    // One pass reads every line for its message and its place in time; the
    // second reads only the lines placed in time.
    QList<TimedRow> placed;
    placed.reserve(n);
    QString lastMessage;
    for (int i = 0; i < n; ++i) {
        const LogLine row = rows.at(i);
        if (const auto at = secondsOf(row))
            placed.append(TimedRow{.row = i, .at = *at});
        if (i == n - 1)
            lastMessage = row.message;
        if (!isMessageText(row.message))
            continue;
        const MessageRow message{i, row.date, row.time, row.message};
        addListed(figures.messages, message, listedMessages);
        if (i > 0 && i < n - 1)
            ++figures.runMessageCount;
        if (row.date.isValid()) {
            DaySum &day = days[row.date];
            if (day.messages.size() < listedDayMessages)
                day.messages.append(message);
            ++day.messageCount;
        }
    }
    figures.messageCount = figures.messages.count;
    if (isMessageText(lastMessage))
        figures.lastMessage = lastMessage.trimmed();

    const Timeline timeline = logTimeline(std::move(placed));
    if (timeline.rows.isEmpty())
        return figures;
    figures.usualInterval = timeline.usualInterval;
    figures.interruptedSeconds = timeline.interruptedSeconds;
    for (const Interruption &pause : timeline.interruptions) {
        addListed(figures.interruptions, pause, listedPeriods);
        days[pause.start.date()].interruptions.append(pause);
        if (pause.end.date() != pause.start.date())
            days[pause.end.date()].interruptions.append(pause);
    }

    const auto [earliest, latest] = std::minmax_element(
        timeline.rows.cbegin(), timeline.rows.cend(), [](const TimedRow &a, const TimedRow &b) { return a.at < b.at; });
    figures.start = timeOf(earliest->at);
    figures.end = timeOf(latest->at);
    figures.durationSeconds = latest->at - earliest->at;

    SetRange set;
    BoilerSum boiler;
    std::optional<StepSum> step;
    const auto closeStep = [&] {
        if (step)
            addListed(figures.steps, SetStep{timeOf(step->start), step->seconds, step->setTemp, step->boiler.stats()},
                      listedSteps);
        step.reset();
    };
    std::optional<OutsideStretch> stretch;
    const auto closeStretch = [&] {
        if (!stretch)
            return;
        if (!figures.longestOutside || stretch->seconds > figures.longestOutside->seconds)
            figures.longestOutside = stretch;
        if (stretch->seconds >= minDeviationSeconds)
            addListed(figures.deviations, *stretch, listedPeriods);
        stretch.reset();
    };
    std::optional<Sample> current;
    // Rows come day by day: the day of the row before is most often the row's.
    QDate lastDate;
    DaySum *lastDay = nullptr;

    for (const TimedRow &timed : timeline.rows) {
        const LogLine row = rows.at(timed.row);
        if (!lastDay || row.date != lastDate) {
            lastDate = row.date;
            lastDay = &days[row.date];
        }
        DaySum &day = *lastDay;
        if (row.setTemp) {
            const int setTemp = *row.setTemp;
            set.add(setTemp);
            day.set.add(setTemp);
            if (!step || step->setTemp != setTemp) {
                closeStep();
                step = StepSum{timed.at, setTemp, 0, {}};
            }
            if (row.boilerTemp) {
                boiler.add(*row.boilerTemp);
                day.boiler.add(*row.boilerTemp);
                step->boiler.add(*row.boilerTemp);
            }
            current = Sample{setTemp, row.boilerTemp};
        }
        if (step)
            step->seconds += timed.span;

        if (current && current->boilerTemp) {
            const int boilerTemp = *current->boilerTemp;
            const int side = againstBand(boilerTemp, current->setTemp);
            figures.sampledSeconds += timed.span;
            if (side == 0) {
                figures.secondsInBand += timed.span;
                addToDays(days, day, timed.at, timed.span);
                closeStretch();
            } else if (timed.span > 0 || stretch) {
                if (!stretch)
                    stretch = OutsideStretch{timeOf(timed.at), 0, boilerTemp, boilerTemp, false, false};
                stretch->seconds += timed.span;
                stretch->boilerMin = std::min(stretch->boilerMin, boilerTemp);
                stretch->boilerMax = std::max(stretch->boilerMax, boilerTemp);
                (side < 0 ? stretch->below : stretch->above) = true;
            }
        } else if (current) {
            closeStretch();
        }
        if (timed.interruptedAfter) {
            current.reset();
            closeStretch();
        }
    }
    closeStretch();
    closeStep();

    figures.setMin = set.min;
    figures.setMax = set.max;
    figures.boiler = boiler.stats();

    for (const auto &[date, day] : days)
        figures.days.append(DayFigures{date, day.set.min, day.set.max, day.boiler.stats(), day.secondsInBand,
                                       day.messages, day.messageCount, day.interruptions});
    return figures;
}

} // namespace core::analysis
