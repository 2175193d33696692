// Reads a database back through a fresh data module, so that values come back through their field kinds.
#include "tests/support/log_summary.h"

#include "core/data/data_module.h"

namespace testimport {

namespace {

QString rowText(const core::data::TableObject &table, int row, const QStringList &fields)
{
    QStringList values;
    for (const QString &field : fields)
        values << table.textAt(row, table.fieldIndex(field));
    return values.join(QLatin1Char('|'));
}

} // namespace

QStringList logSummary(const QString &dbPath)
{
    core::data::TDM dm;
    dm.openDatabase(dbPath);
    QStringList lines;
    const QStringList headerFields{"boiler_serial", "start_date", "program_name", "log_status", "end_date"};
    const QStringList dataFields{"log_date", "log_time", "set_temp", "boiler_temp", "message"};
    for (int h = 0; h < dm.dbHeader.recordCount(); ++h) {
        dm.dbHeader.moveTo(h);
        lines << QStringLiteral("H ") + rowText(dm.dbHeader, h, headerFields);
        for (int d = 0; d < dm.dbData.recordCount(); ++d)
            lines << QStringLiteral("D ") + rowText(dm.dbData, d, dataFields);
    }
    return lines;
}

} // namespace testimport
