// Report sources: the fields they offer, rows held in memory, and the text of a value.
#include "core/report/report_source.h"

#include "core/schema/field_values.h"

namespace core::report {

int ReportSource::fieldIndex(const QString &name) const
{
    const QList<schema::FieldDef> &list = fields();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

RecordsSource::RecordsSource(QList<schema::FieldDef> fields, QVector<QVector<QVariant>> records)
    : m_fields(std::move(fields)), m_records(std::move(records))
{
}

QString displayText(const schema::FieldDef &field, const QVariant &value, const platform::RegionalSettings &rs)
{
    return value.isNull() ? QString() : schema::fieldText(field, value, rs);
}

} // namespace core::report
