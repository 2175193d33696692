// Comparing read programs with the stored ones and storing the new ones in one transaction.
#include "core/programs/program_import.h"

#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/programs/profile_names.h"
#include "core/schema/field_names.h"

namespace core::programs {

namespace {

// A program as a program file gives it back: the text values without the
// blanks around them, so that a stored program and its own export compare equal.
ProgramValues asReadBack(ProgramValues program)
{
    // Only the two texts are made as read; days and end temperature compare as they are.
    program.name = valueAsRead(program.name);
    program.sequence = valueAsRead(program.sequence);
    return program;
}

} // namespace

// Same wins over Differs: the loop returns at the first equal program, and only when none is equal
// does a name match give Differs; with stored {A,3,…} and {A,5,…}, the program {A,5,…} is Same.
StoredMatch matchStored(const ProgramValues &program, const QList<ProgramValues> &stored)
{
    const ProgramValues read = asReadBack(program);
    bool sameName = false;
    for (const ProgramValues &other : stored) {
        const ProgramValues comparable = asReadBack(other);
        if (comparable == read)
            return StoredMatch::Same;
        sameName = sameName || comparable.name == read.name;
    }
    return sameName ? StoredMatch::Differs : StoredMatch::New;
}

QString storedMatchText(StoredMatch match)
{
    switch (match) {
    case StoredMatch::New:
        return QStringLiteral("neu");
    case StoredMatch::Same:
        return QStringLiteral("gleich");
    case StoredMatch::Differs:
        return QStringLiteral("abweichend");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

int takeInPrograms(data::TDM &dm, const QList<ProgramValues> &programs)
{
    data::TableObject &table = dm.dbPrograms;
    // Settled first, so the comparison sees the table as it will be stored.
    table.settle();
    QList<ProgramValues> stored;
    for (int row = 0; row < table.recordCount(); ++row)
        stored.append(programAt(table, row));

    // An empty optional becomes a null QVariant, so the field is stored without a value.
    const auto optional = [](const std::optional<int> &value) { return value ? QVariant(*value) : QVariant(); };
    int count = 0;
    dm.storeInTransaction(QStringLiteral("Die Programme wurden nicht übernommen: "), data::TDM::OnFailure::RollBack, [&] {
        for (const ProgramValues &program : programs) {
            if (matchStored(program, stored) == StoredMatch::Same)
                continue;
            // Every field not set below stays a default-constructed QVariant.
            QList<QVariant> values(table.fields().size());
            values[table.requiredFieldIndex(schema::fields::program_id)] = common::newRecordId();
            values[table.requiredFieldIndex(schema::fields::program_name)] = program.name;
            values[table.requiredFieldIndex(schema::fields::days)] = optional(program.days);
            values[table.requiredFieldIndex(schema::fields::sequence)] = program.sequence;
            values[table.requiredFieldIndex(schema::fields::end_temperature)] = optional(program.endTemperature);
            table.appendRecord(values);
            // The program joins the compared list, so a later equal program in the same list is
            // skipped; matchStored makes both sides as read, so it is added as given.
            stored.append(program);
            ++count;
        }
    });
    return count;
}

} // namespace core::programs
