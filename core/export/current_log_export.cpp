// The current log's lines and figures handed to the export.
#include "core/export/current_log_export.h"

#include "core/analysis/figure_rules.h"
#include "core/analysis/log_figures.h"
#include "core/analysis/program_days.h"
#include "core/data/data_module.h"
#include "core/export/log_export.h"
#include "core/logs/log_line_reader.h"
#include "core/schema/field_names.h"

namespace core::exports {

int exportCurrentLog(data::TDM &dm, const QString &target)
{
    using namespace analysis;
    const std::unique_ptr<common::LogLines> owned = logs::currentLogLines(dm);
    // LogExport holds the lines by reference, so owned must stay alive until exportLog returns.
    const common::LogLines &lines = *owned;
    // Trimmed, so a site name of spaces only falls back to the site_id below.
    const QString name = dm.dbHeader.text(schema::fields::site_name).trimmed();
    const QString program = dm.dbHeader.text(schema::fields::program_name);
    // The figures are derived from these same lines, under the rules read from dbPostavke.
    const LogFigures figures = logFigures(lines, figureRules(dm.dbPostavke));
    exportLog(target, LogExport{name.isEmpty() ? dm.dbHeader.text(schema::fields::site_id) : name, lines,
                                summaryLines(figures, logProgramDays(dm.dbLogProgram, dm.dbPrograms, program),
                                             dm.regionalSettings())});
    // Reached only when exportLog did not throw, so a failed export never reports a count.
    return lines.size();
}

} // namespace core::exports
