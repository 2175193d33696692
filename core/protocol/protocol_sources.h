// The report sources a protocol reads: the current row of a table object and a stored log's lines.
#pragma once

#include "core/common/log_line.h"
#include "core/report/report_source.h"

#include <memory>

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::protocol {

// The current row of a table object, with the values still pending in an edit;
// never moves the table object.
class CurrentRowSource : public report::ReportSource {
public:
    explicit CurrentRowSource(const data::TableObject &table) : m_table(table) {}

    int recordCount() const override;
    const QList<schema::FieldDef> &fields() const override;
    QVariant value(int record, int field) const override;

private:
    const data::TableObject &m_table;
};

// A log's lines, one record each, under the LogData fields of a line
// (logs::lineColumns()).
class LogLinesSource : public report::ReportSource {
public:
    explicit LogLinesSource(std::unique_ptr<const common::LogLines> lines);

    int recordCount() const override { return m_lines->size(); }
    const QList<schema::FieldDef> &fields() const override { return m_fields; }
    QVariant value(int record, int field) const override;

private:
    std::unique_ptr<const common::LogLines> m_lines;
    QList<schema::FieldDef> m_fields;
    // A table row asks for each of its line's fields in turn: the line is read once.
    mutable int m_index = -1;
    mutable common::LogLine m_line;
};

} // namespace core::protocol
