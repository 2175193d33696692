// tarvlog programs: every heat-up program with what looks wrong in it; exit code 1 when anything does.
#include "tools/tarvlog/commands.h"
#include "tools/tarvlog/program_cells.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/programs/program_checks.h"

namespace {

int listPrograms(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    if (!args.isEmpty())
        throw core::common::Error(tarvlog::unexpectedArgument(args.first()));
    core::data::TDM dm;
    tarvlog::openDatabase(dm, path, err, core::db::Access::ReadOnly);
    const core::data::TableObject &programs = dm.dbPrograms;
    // The status column is looked up once, before the loop over the rows.
    const int status = programs.requiredFieldIndex(core::schema::fields::program_status);
    bool anyFinding = false;
    for (int row = 0; row < programs.recordCount(); ++row) {
        const core::programs::ProgramValues program = core::programs::programAt(programs, row);
        // A status of 1 prints "gesperrt"; a null or any other value prints "frei".
        const QVariant locked = programs.valueAt(row, status);
        // `||` short-circuits, so after the first program with findings the checks are no longer
        // run for the rest.
        anyFinding = anyFinding || !core::programs::programFindings(program).isEmpty();
        out << (row + 1) << '\t'
            << tarvlog::programCells(program, {!locked.isNull() && locked.toInt() == 1 ? QStringLiteral("gesperrt")
                                                                                       : QStringLiteral("frei")})
            << '\n';
    }
    // Exit code 1 if any program had findings, else 0; the list is printed either way.
    return anyFinding ? 1 : 0;
}

} // namespace

TARVLOG_COMMAND("programs", "programs [--db DATEI]   # Rückgabewert 1, wenn ein Programm auffällige Werte hat", listPrograms);
