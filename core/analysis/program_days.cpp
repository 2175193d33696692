// Finds the days of the log's program: its own copy, else the Programs row of its name.
#include "core/analysis/program_days.h"

#include "core/logs/log_program.h"
#include "core/schema/field_names.h"
#include "core/data/table_object.h"

namespace core::analysis {

namespace {

std::optional<int> number(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

} // namespace

std::optional<int> programDays(const data::TableObject &programs, const QString &programName)
{
    const int row = logs::programRowNamed(programs, programName);
    if (row < 0)
        return std::nullopt;
    return number(programs.valueAt(row, programs.requiredFieldIndex(schema::fields::days)));
}

std::optional<int> logProgramDays(const data::TableObject &logProgram, const data::TableObject &programs, const QString &programName)
{
    if (logProgram.isActive() && !logProgram.isEmpty())
        return number(logProgram.value(schema::fields::days));
    return programDays(programs, programName);
}

} // namespace core::analysis
