// The log's program copy: written through the LogProgram table object, the detail of the current log.
#include "core/logs/log_program.h"

#include "core/data/data_module.h"
#include "core/schema/field_names.h"

namespace core::logs {

// Both names are trimmed and compared without regard to case, so " Estrich " finds "ESTRICH". The
// scan stops at the lowest matching row. An empty name or a closed table gives -1 without looking
// up the column.
int programRowNamed(const data::TableObject &programs, const QString &name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty() || !programs.isActive())
        return -1;
    const int column = programs.requiredFieldIndex(schema::fields::program_name);
    for (int row = 0; row < programs.recordCount(); ++row) {
        if (programs.valueAt(row, column).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void appendLogProgram(data::TDM &dm)
{
    data::TableObject &copy = dm.dbLogProgram;
    const data::TableObject &programs = dm.dbPrograms;
    const QString name = dm.dbHeader.value(schema::fields::program_name).toString();
    // Every column starts as a null QVariant. Days, sequence and end temperature stay null when no
    // program of that name exists.
    QList<QVariant> row(copy.fields().size());
    // An empty name is stored as null rather than as an empty string.
    row[copy.requiredFieldIndex(schema::fields::program_name)] = name.isEmpty() ? QVariant() : QVariant(name);
    if (const int found = programRowNamed(programs, name); found >= 0) {
        // Each value is looked up by name in both tables, so their column orders need not agree.
        for (const QString &field : {schema::fields::days, schema::fields::sequence, schema::fields::end_temperature})
            row[copy.requiredFieldIndex(field)] = programs.valueAt(found, programs.requiredFieldIndex(field));
    }
    // site_id comes from the current log through the master link.
    copy.appendRecord(row);
}

void keepLogProgram(data::TDM &dm)
{
    // Any one of these conditions returns without writing. A header in Insert state is not stored
    // yet, a null site_id has nothing to link to, and a copy that is already present is left as it
    // is.
    if (!dm.keepsakesUnavailable().isEmpty() || !dm.dbLogProgram.isActive() || dm.dbHeader.isEmpty()
        || dm.dbHeader.state() == data::TableObject::State::Insert || dm.dbHeader.isNull(schema::fields::site_id)
        || !dm.dbLogProgram.isEmpty())
        return;
    appendLogProgram(dm);
}

} // namespace core::logs
