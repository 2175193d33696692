// Finds the program by its name among the loaded Programs rows.
#include "core/analysis/program_days.h"

#include "core/schema/field_names.h"
#include "core/data/table_object.h"

namespace core::analysis {

std::optional<int> programDays(const TableObject &programs, const QString &programName)
{
    const QString wanted = programName.trimmed();
    if (wanted.isEmpty() || !programs.isActive())
        return std::nullopt;
    const int name = programs.requiredFieldIndex(fields::program_name);
    const int days = programs.requiredFieldIndex(fields::days);
    for (int row = 0; row < programs.recordCount(); ++row) {
        if (programs.valueAt(row, name).toString().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant value = programs.valueAt(row, days);
        return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
    }
    return std::nullopt;
}

} // namespace core::analysis
