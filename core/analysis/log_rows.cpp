// Reads the loaded LogData rows straight from the table object, as the chart points do.
#include "core/analysis/log_rows.h"

#include "core/data/field_names.h"
#include "core/data/table_object.h"

namespace core::analysis {

// Each loaded record is read by index through valueAt, from 0 to recordCount, so the rows keep the
// table object's order.
QList<LogRow> logRows(const TableObject &logData)
{
    const int date = logData.requiredFieldIndex(fields::log_date);
    const int time = logData.requiredFieldIndex(fields::log_time);
    const int message = logData.requiredFieldIndex(fields::message);
    const int setTemp = logData.requiredFieldIndex(fields::set_temp);
    const int boilerTemp = logData.requiredFieldIndex(fields::boiler_temp);
    // A null field becomes an empty optional. Any other value goes through QVariant::toInt, so
    // text that is no number reads as 0, not as missing.
    const auto temperature = [&](int row, int field) {
        const QVariant value = logData.valueAt(row, field);
        return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
    };

    QList<LogRow> rows;
    rows.reserve(logData.recordCount());
    for (int row = 0; row < logData.recordCount(); ++row) {
        // A date or time that does not convert becomes an invalid QDate or QTime; secondsOf then
        // leaves that row out of time and counts it for lines and messages only.
        rows.append(LogRow{logData.valueAt(row, date).toDate(), logData.valueAt(row, time).toTime(),
                           logData.valueAt(row, message).toString(), temperature(row, setTemp),
                           temperature(row, boilerTemp)});
    }
    return rows;
}

std::optional<int> programDays(const TableObject &programs, const QString &programName)
{
    const QString wanted = programName.trimmed();
    // An empty or blank name, or an inactive table object, gives none without looking at any row.
    if (wanted.isEmpty() || !programs.isActive())
        return std::nullopt;
    const int name = programs.requiredFieldIndex(fields::program_name);
    const int days = programs.requiredFieldIndex(fields::days);
    for (int row = 0; row < programs.recordCount(); ++row) {
        // Both names are trimmed and compared case-insensitively. The first row that matches
        // decides, so empty days there give none even if a later row of that name has days.
        if (programs.valueAt(row, name).toString().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant value = programs.valueAt(row, days);
        return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
    }
    return std::nullopt;
}

} // namespace core::analysis
