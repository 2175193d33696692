// Reads the loaded LogData rows straight from the table object, as the chart points do.
#include "core/analysis/log_rows.h"

#include "core/data/table_object.h"

namespace core::analysis {

QList<LogRow> logRows(const TableObject &logData)
{
    const int date = logData.requiredFieldIndex(QStringLiteral("log_date"));
    const int time = logData.requiredFieldIndex(QStringLiteral("log_time"));
    const int message = logData.requiredFieldIndex(QStringLiteral("message"));
    const int setTemp = logData.requiredFieldIndex(QStringLiteral("set_temp"));
    const int boilerTemp = logData.requiredFieldIndex(QStringLiteral("boiler_temp"));
    const auto temperature = [&](int row, int field) {
        const QVariant value = logData.valueAt(row, field);
        return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
    };

    QList<LogRow> rows;
    rows.reserve(logData.recordCount());
    for (int row = 0; row < logData.recordCount(); ++row) {
        rows.append(LogRow{logData.valueAt(row, date).toDate(), logData.valueAt(row, time).toTime(),
                           logData.valueAt(row, message).toString(), temperature(row, setTemp),
                           temperature(row, boilerTemp)});
    }
    return rows;
}

} // namespace core::analysis
