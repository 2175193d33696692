// Finds the rules' keys among the loaded Settings rows, without moving the table object.
#include "core/analysis/figure_rules.h"

#include "core/schema/field_names.h"
#include "core/schema/schema.h"
#include "core/data/table_object.h"

namespace core::analysis {

std::optional<QString> settingText(const data::TableObject &settings, const QString &key)
{
    if (!settings.isActive())
        return std::nullopt;
    const int id = settings.requiredFieldIndex(schema::fields::setting_id);
    const int value = settings.requiredFieldIndex(schema::fields::settings_value);
    for (int row = 0; row < settings.recordCount(); ++row) {
        if (settings.valueAt(row, id).toString() == key)
            return settings.valueAt(row, value).toString();
    }
    return std::nullopt;
}

FigureRules figureRules(const data::TableObject &settings)
{
    FigureRules rules;
    bool ok = false;
    const int hours = settingText(settings, schema::rampLimitHours).value_or(QString()).trimmed().toInt(&ok);
    // A year bounds it, so that the seconds cannot overflow whatever was typed.
    if (ok && hours > 0 && hours <= 24 * 366)
        rules.rampLimitSeconds = qint64(hours) * 3600;
    return rules;
}

} // namespace core::analysis
