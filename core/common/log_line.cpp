// Packing of a log line into plain numbers and back.
#include "core/common/log_line.h"

namespace core::common {

namespace {

// Flags in Packed::present that record which temperature has a value, since 0 is itself a valid
// temperature and cannot mark an empty optional.
constexpr quint8 hasSetTemp = 1;
constexpr quint8 hasBoilerTemp = 2;

} // namespace

LogLineList::LogLineList(const QList<LogLine> &lines)
{
    reserve(int(lines.size()));
    for (const LogLine &line : lines)
        append(line);
}

void LogLineList::append(const LogLine &line)
{
    Packed packed;
    // A date beyond 32 bits of Julian days is no date a unit writes; it counts as none.
    const qint64 day = line.date.isValid() ? line.date.toJulianDay() : qint64(noDay);
    // The lower bound is strict because the qint32 minimum is the noDay marker, so a day outside
    // the open range is stored as no date and at() reads it back without one.
    packed.day = day > std::numeric_limits<qint32>::min() && day <= std::numeric_limits<qint32>::max() ? qint32(day) : noDay;
    // -1 marks a missing time, and at() restores a time only when msecs is 0 or more.
    packed.msecs = line.time.isValid() ? line.time.msecsSinceStartOfDay() : -1;
    if (line.setTemp) {
        packed.setTemp = *line.setTemp;
        packed.present |= hasSetTemp;
    }
    if (line.boilerTemp) {
        packed.boilerTemp = *line.boilerTemp;
        packed.present |= hasBoilerTemp;
    }
    // Only a null message gets no entry, while an empty one is stored, so at() returns exactly the
    // line that came in. The index is the list size before the append, for example 0 for the first
    // stored message.
    if (!line.message.isNull()) {
        packed.message = qint32(m_messages.size());
        m_messages.append(line.message);
    }
    m_lines.append(packed);
}

LogLine LogLineList::at(int index) const
{
    const Packed &packed = m_lines.at(index);
    LogLine line;
    if (packed.day != noDay)
        line.date = QDate::fromJulianDay(packed.day);
    if (packed.msecs >= 0)
        line.time = QTime::fromMSecsSinceStartOfDay(packed.msecs);
    if (packed.present & hasSetTemp)
        line.setTemp = packed.setTemp;
    if (packed.present & hasBoilerTemp)
        line.boilerTemp = packed.boilerTemp;
    if (packed.message >= 0)
        line.message = m_messages.at(packed.message);
    return line;
}

} // namespace core::common
