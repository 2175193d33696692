// tarvlog export-programs: writes every heat-up program into a device program file, as the editor's "Export" does.
#include "tools/tarvlog/commands.h"

#include "core/data/data_module.h"
#include "core/programs/program_checks.h"
#include "core/programs/program_file_export.h"

namespace {

int exportProgramsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    const QString target = tarvlog::takeOption(args, QStringLiteral("--to"));
    if (target.isEmpty() || !args.isEmpty()) {
        err << QStringLiteral("Aufruf: tarvlog export-programs --to DATEI [--db DATEI]\n");
        return 2;
    }
    core::data::TDM dm;
    tarvlog::openDatabase(dm, database, err, core::db::Access::ReadOnly);
    // The file is written as asked; what looks wrong is said, for the one who runs the export to judge.
    const QList<core::programs::ProgramValues> programs = core::programs::programsToKeep(dm.dbPrograms);
    for (int n = 0; n < programs.size(); ++n) {
        const QList<core::programs::ProgramFinding> findings = core::programs::programFindings(programs.at(n));
        if (!findings.isEmpty())
            err << QStringLiteral("Warnung: Programm %1 „%2“: %3")
                       .arg(QString::number(n + 1), programs.at(n).name,
                            core::programs::findingsText(findings).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                << '\n';
    }
    core::programs::exportPrograms(dm, target);
    out << QStringLiteral("%1 Programme in „%2“ geschrieben.").arg(dm.dbPrograms.recordCount()).arg(target) << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("export-programs", "export-programs --to DATEI [--db DATEI]", exportProgramsCommand);
