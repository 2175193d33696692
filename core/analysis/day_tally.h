// The figures of each calendar day: set and boiler range, hours in the band, messages and interruptions.
#pragma once

#include "core/analysis/tally_parts.h"

#include <map>

namespace core::analysis {

class DayTally {
public:
    void addMessage(const MessageRow &message);
    void addInterruption(const Interruption &pause);
    // Every row placed in time, with the sample it gives, if any: a day has a line for each date a row has.
    void addRow(const QDate &date, const std::optional<Sample> &sample);
    // Band time from the given time on, on its day and, what crosses midnight, on the days after it.
    void addBandTime(qint64 from, qint64 seconds);
    void finish(LogFigures &figures) const;

private:
    struct Day {
        SetRange set;
        BoilerSum boiler;
        qint64 secondsInBand = 0;
        QList<MessageRow> messages;
        int messageCount = 0;
        QList<Interruption> interruptions;
    };
    Day &day(const QDate &date);

    std::map<QDate, Day> m_days;
    // Rows come day by day: the day asked for last is most often the one asked for next.
    QDate m_lastDate;
    Day *m_lastDay = nullptr;
};

} // namespace core::analysis
