// A log named in messages, and a row's changed fields listed, in the lists' texts.
#include "core/logs/log_identity.h"

#include "core/data/table_object.h"
#include "core/schema/field_names.h"
#include "core/schema/field_values.h"

#include <QStringList>

namespace core::logs {

namespace {

// Gives the field as the lists show it, trimmed. It returns empty when the table has no such field
// or values is too short, so logIdentity leaves that part out instead of failing.
QString shown(const data::TableObject &table, const QList<QVariant> &values, const QString &field)
{
    const int index = table.fieldIndex(field);
    if (index < 0 || index >= values.size())
        return {};
    return schema::fieldText(table.fields().at(index), values.at(index), table.regionalSettings()).trimmed();
}

} // namespace

// For example, an empty site name with serial "123" and no start date gives "ohne Namen,
// Seriennummer 123".
QString logIdentity(const data::TableObject &header, const QList<QVariant> &values)
{
    const QString name = shown(header, values, schema::fields::site_name);
    QStringList parts{name.isEmpty() ? QStringLiteral("ohne Namen") : QStringLiteral("„%1“").arg(name)};
    if (const QString serial = shown(header, values, schema::fields::boiler_serial); !serial.isEmpty())
        parts << QStringLiteral("Seriennummer %1").arg(serial);
    if (const QString start = shown(header, values, schema::fields::start_date); !start.isEmpty())
        parts << QStringLiteral("Programm Start %1").arg(start);
    return parts.join(QStringLiteral(", "));
}

// With no current row the values stay empty, so every part is empty and the result is "ohne
// Namen".
QString logIdentity(const data::TableObject &header)
{
    QList<QVariant> values;
    if (header.currentIndex() >= 0) {
        for (int i = 0; i < header.fields().size(); ++i)
            values << header.valueAt(header.currentIndex(), i);
    }
    return logIdentity(header, values);
}

// Only indices present in the table's fields, base and changed are compared, so extra trailing
// values are ignored. The comparison uses the shown texts rather than the raw values, so two
// values that display the same count as unchanged.
QString changedFields(const data::TableObject &table, const QList<QVariant> &base, const QList<QVariant> &changed,
                      const QStringList &leaveOut)
{
    QStringList lines;
    for (int i = 0; i < table.fields().size() && i < base.size() && i < changed.size(); ++i) {
        const schema::FieldDef &field = table.fields().at(i);
        if (leaveOut.contains(field.name))
            continue;
        const QString before = schema::fieldText(field, base.at(i), table.regionalSettings());
        const QString after = schema::fieldText(field, changed.at(i), table.regionalSettings());
        if (before != after)
            lines << QStringLiteral("%1: %2").arg(field.displayLabel().trimmed(), after.isEmpty() ? QStringLiteral("(leer)") : after);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace core::logs
