// Reading a program's values from the Programs table object's rows.
#include "core/programs/program_values.h"

#include "core/schema/field_names.h"
#include "core/data/table_object.h"

namespace core {

namespace {

std::optional<int> number(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

} // namespace

ProgramValues programAt(const TableObject &programs, int row)
{
    return ProgramValues{programs.valueAt(row, programs.requiredFieldIndex(fields::program_name)).toString(),
                         number(programs.valueAt(row, programs.requiredFieldIndex(fields::days))),
                         programs.valueAt(row, programs.requiredFieldIndex(fields::sequence)).toString(),
                         number(programs.valueAt(row, programs.requiredFieldIndex(fields::end_temperature)))};
}

ProgramValues currentProgram(const TableObject &programs)
{
    return ProgramValues{programs.value(fields::program_name).toString(), number(programs.value(fields::days)),
                         programs.value(fields::sequence).toString(), number(programs.value(fields::end_temperature))};
}

QList<ProgramValues> programsToKeep(const TableObject &programs)
{
    // An untouched new row is dropped when the row is settled, so it never reaches a file.
    const bool untouchedNewRow = programs.state() == TableObject::State::Insert && !programs.modified();
    QList<ProgramValues> kept;
    for (int row = 0; row < programs.recordCount(); ++row) {
        if (untouchedNewRow && row == programs.currentIndex())
            continue;
        kept.append(programAt(programs, row));
    }
    return kept;
}

} // namespace core
