// An interruption is noted on the day it begins and on the day it ends; time over midnight is split between the days.
#include "core/analysis/day_tally.h"

namespace core::analysis {

DayTally::Day &DayTally::day(const QDate &date)
{
    // The cache pointer stays valid because std::map never moves its elements on insertion; the
    // null check covers the first call, when m_lastDate is still a default QDate.
    if (!m_lastDay || date != m_lastDate) {
        m_lastDate = date;
        m_lastDay = &m_days[date];
    }
    return *m_lastDay;
}

void DayTally::addMessage(const MessageRow &message)
{
    // A message without a valid date counts on no day.
    if (!message.date.isValid())
        return;
    Day &d = day(message.date);
    // Only the first listedDayMessages are kept, but messageCount counts all, so dayNotesText can
    // add "… und N weitere".
    if (d.messages.size() < listedDayMessages)
        d.messages.append(message);
    ++d.messageCount;
}

void DayTally::addInterruption(const Interruption &pause)
{
    day(pause.start.date()).interruptions.append(pause);
    // A pause over several days is noted only on its first and last day.
    if (pause.end.date() != pause.start.date())
        day(pause.end.date()).interruptions.append(pause);
}

void DayTally::addRow(const QDate &date, const std::optional<Sample> &sample)
{
    // The day is looked up before the sample check, so a row without a sample still gives its date
    // a line.
    Day &d = day(date);
    if (!sample)
        return;
    d.set.add(sample->setTemp);
    if (sample->boilerTemp)
        d.boiler.add(*sample->boilerTemp);
}

void DayTally::addBandTime(qint64 from, qint64 seconds)
{
    // Example: from 23:30 with 5400 seconds, 1800 go to this day and the remaining 3600 to the
    // next.
    qint64 part = std::min(seconds, secondsToMidnight(from));
    day(timeOf(from).date()).secondsInBand += part;
    while (seconds > part) {
        seconds -= part;
        from += part;
        part = std::min(seconds, secondsToMidnight(from));
        day(timeOf(from).date()).secondsInBand += part;
    }
}

void DayTally::finish(LogFigures &figures) const
{
    // std::map runs in ascending date order, so the days come out in calendar order.
    for (const auto &[date, d] : m_days)
        figures.days.append(DayFigures{date, d.set.min, d.set.max, d.boiler.stats(), d.secondsInBand, d.messages,
                                       d.messageCount, d.interruptions});
}

} // namespace core::analysis
