// Report sources over the data module's table objects and over a log's lines.
#include "core/protocol/protocol_sources.h"

#include "core/data/table_object.h"
#include "core/logs/log_rules.h"
#include "core/logs/stored_log_lines.h"
#include "core/schema/schema.h"

namespace core::protocol {

int CurrentRowSource::recordCount() const
{
    // Counts one record when the table is active and either stands on a row or is inserting one,
    // since an inserted row has no index yet. Otherwise the count is zero.
    return m_table.isActive() && (m_table.currentIndex() >= 0 || m_table.state() == data::TableObject::State::Insert) ? 1 : 0;
}

const QList<schema::FieldDef> &CurrentRowSource::fields() const
{
    return m_table.fields();
}

QVariant CurrentRowSource::value(int, int field) const
{
    // Ignores the record number, because only one record exists. Reads the field by name, which
    // picks up values pending in an edit.
    return m_table.value(m_table.fields().at(field).name);
}

LogLinesSource::LogLinesSource(std::unique_ptr<const common::LogLines> lines) : m_lines(std::move(lines))
{
    for (const QString &name : logs::lineColumns())
        m_fields.append(schema::logData().field(name));
}

QVariant LogLinesSource::value(int record, int field) const
{
    // Reads the line only when the record changes; repeated fields of the same row reuse m_line.
    if (record != m_index) {
        m_line = m_lines->at(record);
        m_index = record;
    }
    return logs::lineValue(m_line, field);
}

} // namespace core::protocol
