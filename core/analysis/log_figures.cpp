// Works the figures out in one pass over the rows, so that a log of 100,000 lines stays quick.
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
};

struct StepSum {
    QDateTime start;
    int setTemp = 0;
    BoilerSum boiler;
};

// Wall-clock time of the unit: UTC keeps the arithmetic free of daylight-saving shifts.
std::optional<QDateTime> rowTime(const LogRow &row)
{
    if (!row.date.isValid() || !row.time.isValid())
        return std::nullopt;
    return QDateTime(row.date, row.time, Qt::UTC);
}

bool isMessage(const LogRow &row)
{
    return isMessageText(row.message);
}

// Adds a span to the days it covers, split at midnight.
void addToDays(std::map<QDate, DaySum> &days, QDateTime from, qint64 seconds)
{
    while (seconds > 0) {
        const QDateTime midnight(from.date().addDays(1), QTime(0, 0), Qt::UTC);
        const qint64 part = std::min(seconds, from.secsTo(midnight));
        days[from.date()].secondsInBand += part;
        seconds -= part;
        from = midnight;
    }
}

} // namespace

LogFigures logFigures(const QList<LogRow> &rows)
{
    LogFigures figures;
    const int n = int(rows.size());
    figures.lineCount = n;

    std::map<QDate, DaySum> days;
    for (int i = 0; i < n; ++i) {
        const LogRow &row = rows.at(i);
        if (!isMessage(row))
            continue;
        const MessageRow message{i, row.date, row.time, row.message};
        figures.messages.append(message);
        if (i > 0 && i < n - 1)
            ++figures.runMessageCount;
        if (row.date.isValid())
            days[row.date].messages.append(message);
    }
    figures.messageCount = int(figures.messages.size());

    struct Timed {
        int row;
        QDateTime time;
    };
    QList<Timed> timed;
    timed.reserve(n);
    for (int i = 0; i < n; ++i) {
        if (const auto time = rowTime(rows.at(i)))
            timed.append(Timed{i, *time});
    }
    if (timed.isEmpty())
        return figures;

    const auto [earliest, latest] = std::minmax_element(
        timed.cbegin(), timed.cend(), [](const Timed &a, const Timed &b) { return a.time < b.time; });
    figures.start = earliest->time;
    figures.end = latest->time;
    figures.durationSeconds = figures.start.secsTo(figures.end);

    SetRange set;
    BoilerSum boiler;
    QList<StepSum> steps;
    std::optional<OutsideStretch> stretch;
    const auto closeStretch = [&] {
        if (stretch && (!figures.longestOutside || stretch->seconds > figures.longestOutside->seconds))
            figures.longestOutside = stretch;
        stretch.reset();
    };

    for (qsizetype k = 0; k < timed.size(); ++k) {
        const LogRow &row = rows.at(timed.at(k).row);
        const QDateTime &time = timed.at(k).time;
        const qint64 toNext = k + 1 < timed.size() ? time.secsTo(timed.at(k + 1).time) : 0;
        const qint64 span = std::clamp<qint64>(toNext, 0, maxRowSpanSeconds);
        const bool gapAfter = toNext > maxRowSpanSeconds;
        DaySum &day = days[row.date];

        if (!row.setTemp) {
            if (gapAfter)
                closeStretch();
            continue;
        }
        const int setTemp = *row.setTemp;
        set.add(setTemp);
        day.set.add(setTemp);
        if (steps.isEmpty() || steps.last().setTemp != setTemp)
            steps.append(StepSum{time, setTemp, {}});

        if (!row.boilerTemp) {
            closeStretch();
            continue;
        }
        const int boilerTemp = *row.boilerTemp;
        boiler.add(boilerTemp);
        day.boiler.add(boilerTemp);
        steps.last().boiler.add(boilerTemp);
        figures.sampledSeconds += span;

        if (std::abs(boilerTemp - setTemp) <= bandDegrees) {
            figures.secondsInBand += span;
            addToDays(days, time, span);
            closeStretch();
            continue;
        }
        if (!stretch)
            stretch = OutsideStretch{time, 0};
        stretch->seconds = std::max<qint64>(0, stretch->start.secsTo(time) + span);
        if (gapAfter)
            closeStretch();
    }
    closeStretch();

    figures.setMin = set.min;
    figures.setMax = set.max;
    figures.boiler = boiler.stats();

    for (qsizetype s = 0; s < steps.size(); ++s) {
        const StepSum &step = steps.at(s);
        const QDateTime &until = s + 1 < steps.size() ? steps.at(s + 1).start : figures.end;
        figures.steps.append(SetStep{step.start, std::max<qint64>(0, step.start.secsTo(until)), step.setTemp,
                                     step.boiler.stats()});
    }

    for (const auto &[date, day] : days)
        figures.days.append(DayFigures{date, day.set.min, day.set.max, day.boiler.stats(), day.secondsInBand,
                                       day.messages});
    return figures;
}

} // namespace core::analysis
