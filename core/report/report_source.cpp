// Report sources over memory, over the data module's table objects and over a log's lines.
#include "core/report/report_source.h"

#include "core/data/field_values.h"
#include "core/data/log_rules.h"
#include "core/data/schema.h"
#include "core/data/stored_log_lines.h"
#include "core/data/table_object.h"

namespace core::report {

int ReportSource::fieldIndex(const QString &name) const
{
    const QList<FieldDef> &list = fields();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

RecordsSource::RecordsSource(QList<FieldDef> fields, QVector<QVector<QVariant>> records)
    : m_fields(std::move(fields)), m_records(std::move(records))
{
}

int CurrentRowSource::recordCount() const
{
    return m_table.isActive() && (m_table.currentIndex() >= 0 || m_table.state() == TableObject::State::Insert) ? 1 : 0;
}

const QList<FieldDef> &CurrentRowSource::fields() const
{
    return m_table.fields();
}

QVariant CurrentRowSource::value(int, int field) const
{
    return m_table.value(m_table.fields().at(field).name);
}

LogLinesSource::LogLinesSource(std::unique_ptr<const LogLines> lines) : m_lines(std::move(lines))
{
    for (const QString &name : logs::lineColumns())
        m_fields.append(schema::logData().field(name));
}

QVariant LogLinesSource::value(int record, int field) const
{
    if (record != m_index) {
        m_line = m_lines->at(record);
        m_index = record;
    }
    return lineValue(m_line, field);
}

QString displayText(const FieldDef &field, const QVariant &value, const RegionalSettings &rs)
{
    return value.isNull() ? QString() : fieldText(field, value, rs);
}

} // namespace core::report
