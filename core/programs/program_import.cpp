// Comparing read programs with the stored ones and storing the new ones in one transaction.
#include "core/programs/program_import.h"

#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"

namespace core {

StoredMatch matchStored(const ProgramValues &program, const QList<ProgramValues> &stored)
{
    bool sameName = false;
    for (const ProgramValues &other : stored) {
        if (other == program)
            return StoredMatch::Same;
        sameName = sameName || other.name == program.name;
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
    return {};
}

int takeInPrograms(TDM &dm, const QList<ProgramValues> &programs)
{
    TableObject &table = dm.dbPrograms;
    table.settle();
    QList<ProgramValues> stored;
    for (int row = 0; row < table.recordCount(); ++row)
        stored.append(programAt(table, row));

    const auto optional = [](const std::optional<int> &value) { return value ? QVariant(*value) : QVariant(); };
    int count = 0;
    dm.storeInTransaction(QStringLiteral("Die Programme wurden nicht übernommen: "), TDM::OnFailure::RollBack, [&] {
        for (const ProgramValues &program : programs) {
            if (matchStored(program, stored) == StoredMatch::Same)
                continue;
            QList<QVariant> values(table.fields().size());
            values[table.requiredFieldIndex(fields::program_id)] = newRecordId();
            values[table.requiredFieldIndex(fields::program_name)] = program.name;
            values[table.requiredFieldIndex(fields::days)] = optional(program.days);
            values[table.requiredFieldIndex(fields::sequence)] = program.sequence;
            values[table.requiredFieldIndex(fields::end_temperature)] = optional(program.endTemperature);
            table.appendRecord(values);
            stored.append(program);
            ++count;
        }
    });
    return count;
}

} // namespace core
