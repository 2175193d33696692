// The records a report reads: named sources of rows with typed fields.
#pragma once

#include "core/common/conversions.h"
#include "core/common/log_line.h"
#include "core/schema/field_def.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace core::report {

class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual int recordCount() const = 0;
    virtual const QList<schema::FieldDef> &fields() const = 0;
    // A null QVariant is a field without a value.
    virtual QVariant value(int record, int field) const = 0;

    int fieldIndex(const QString &name) const;
};

// The sources of one report by the names its expressions use ("Header", "Data").
using ReportData = QHash<QString, const ReportSource *>;

// Rows held in memory.
class RecordsSource : public ReportSource {
public:
    RecordsSource(QList<schema::FieldDef> fields, QVector<QVector<QVariant>> records = {});

    int recordCount() const override { return int(m_records.size()); }
    const QList<schema::FieldDef> &fields() const override { return m_fields; }
    QVariant value(int record, int field) const override { return m_records.at(record).value(field); }

private:
    QList<schema::FieldDef> m_fields;
    QVector<QVector<QVariant>> m_records;
};

// The text of a value, in an expression or in a cell bound to the field: as
// the field is displayed, empty without a value. A 0 in its place would read
// as a date or a measured value ("Programm Ende: 0" for a log cut short).
QString displayText(const schema::FieldDef &field, const QVariant &value, const platform::RegionalSettings &rs);

} // namespace core::report
