// Reading a program's values from the Programs table object's rows.
#include "core/programs/program_values.h"

#include "core/schema/field_names.h"
#include "core/data/table_object.h"

namespace core::programs {

namespace {

std::optional<int> number(const QVariant &value)
{
    // A null field gives no number; any other value goes through toInt, which gives 0 for a value
    // that is no number.
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

} // namespace

// Reads the row by index; each field's index is looked up by name on every call.
ProgramValues programAt(const data::TableObject &programs, int row)
{
    return ProgramValues{programs.valueAt(row, programs.requiredFieldIndex(schema::fields::program_name)).toString(),
                         number(programs.valueAt(row, programs.requiredFieldIndex(schema::fields::days))),
                         programs.valueAt(row, programs.requiredFieldIndex(schema::fields::sequence)).toString(),
                         number(programs.valueAt(row, programs.requiredFieldIndex(schema::fields::end_temperature)))};
}

// Reads through the cursor with value(), where programAt reads a row by index.
ProgramValues currentProgram(const data::TableObject &programs)
{
    return ProgramValues{programs.value(schema::fields::program_name).toString(), number(programs.value(schema::fields::days)),
                         programs.value(schema::fields::sequence).toString(), number(programs.value(schema::fields::end_temperature))};
}

QList<ProgramValues> programsToKeep(const data::TableObject &programs)
{
    // An untouched new row is dropped when the row is settled, so it never reaches a file.
    const bool untouchedNewRow = programs.state() == data::TableObject::State::Insert && !programs.modified();
    // Only the current row can be the untouched new one: with three rows and an untouched insert
    // at index 2, two programs are kept.
    QList<ProgramValues> kept;
    for (int row = 0; row < programs.recordCount(); ++row) {
        if (untouchedNewRow && row == programs.currentIndex())
            continue;
        kept.append(programAt(programs, row));
    }
    return kept;
}

} // namespace core::programs
