// tarvlog export-programs: writes every heat-up program into a device program file, as the editor's "Export" does.
#include "tools/tarvlog/commands.h"

#include "core/data/data_module.h"
#include "core/programs/program_file_export.h"

namespace {

int exportProgramsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    const QString target = tarvlog::takeOption(args, QStringLiteral("--to"));
    if (target.isEmpty() || !args.isEmpty()) {
        err << "usage: tarvlog export-programs --to FILE [--db FILE]\n";
        return 2;
    }
    core::TDM dm;
    tarvlog::openDatabase(dm, database, err, core::Access::ReadOnly);
    core::exportPrograms(dm, target);
    out << "Entries=" << dm.dbPrograms.recordCount() << " written to " << target << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("export-programs", "export-programs --to FILE [--db FILE]", exportProgramsCommand);
