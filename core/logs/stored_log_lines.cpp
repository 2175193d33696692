// Reads a line's five values from the table object's columns.
#include "core/logs/stored_log_lines.h"

#include "core/schema/field_names.h"
#include "core/data/table_object.h"

namespace core::logs {

namespace {

// A null QVariant means no temperature. Any other value goes through toInt(), so a value that does
// not convert reads as 0 rather than as absent.
std::optional<int> temperature(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

QVariant temperature(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

QVariant lineValue(const common::LogLine &line, int column)
{
    // The order of logs::lineColumns().
    switch (column) {
    case 0:
        // An invalid date or time is held as null rather than as an invalid value.
        return line.date.isValid() ? QVariant(line.date) : QVariant();
    case 1:
        return line.time.isValid() ? QVariant(line.time) : QVariant();
    case 2:
        // A null message becomes null, while an empty non-null one stays an empty string.
        return line.message.isNull() ? QVariant() : QVariant(line.message);
    case 3:
        return temperature(line.setTemp);
    case 4:
        return temperature(line.boilerTemp);
    }
    // Any column outside 0 to 4 gives null.
    return {};
}

void setLineValues(const common::LogLine &line, const QList<int> &fields, data::TableObject::UnheldRow &row)
{
    // fields needs at least five entries. A missing temperature leaves its field unset in the row.
    row.setDate(fields.at(0), line.date);
    row.setTime(fields.at(1), line.time);
    row.setText(fields.at(2), line.message);
    if (line.setTemp)
        row.setInteger(fields.at(3), *line.setTemp);
    if (line.boilerTemp)
        row.setInteger(fields.at(4), *line.boilerTemp);
}

// All five indexes are looked up by field name once, so each at() reads by index alone.
StoredLogLines::StoredLogLines(const data::TableObject &logData)
    : m_table(logData)
    , m_date(logData.requiredFieldIndex(schema::fields::log_date))
    , m_time(logData.requiredFieldIndex(schema::fields::log_time))
    , m_message(logData.requiredFieldIndex(schema::fields::message))
    , m_setTemp(logData.requiredFieldIndex(schema::fields::set_temp))
    , m_boilerTemp(logData.requiredFieldIndex(schema::fields::boiler_temp))
{
}

int StoredLogLines::size() const
{
    return m_table.isActive() ? m_table.recordCount() : 0;
}

common::LogLine StoredLogLines::at(int index) const
{
    // Each call builds the line anew from five valueAt reads of row index. Null dates and times
    // become invalid ones.
    return common::LogLine{m_table.valueAt(index, m_date).toDate(), m_table.valueAt(index, m_time).toTime(),
                   m_table.valueAt(index, m_message).toString(), temperature(m_table.valueAt(index, m_setTemp)),
                   temperature(m_table.valueAt(index, m_boilerTemp))};
}

} // namespace core::logs
