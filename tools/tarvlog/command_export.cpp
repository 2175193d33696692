// tarvlog export: a log's lines and figures as an Excel workbook or CSV, as "Exportieren…" in the details dialog writes them.
#include "tools/tarvlog/commands.h"

#include "core/data/data_module.h"
#include "core/export/current_log_export.h"

namespace {

int exportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    if (args.size() != 2) {
        err << QStringLiteral("Aufruf: tarvlog export SITE_ID ZIEL.xlsx|ZIEL.csv [--db DATEI]\n");
        return 2;
    }
    core::data::TDM dm;
    tarvlog::openDatabase(dm, database, err, core::db::Access::ReadOnly, core::data::TDM::Lines::OnRequest);
    tarvlog::locateLog(dm, args.at(0));
    const int lines = core::exports::exportCurrentLog(dm, args.at(1));
    out << QStringLiteral("%1 Zeilen in „%2“ geschrieben.").arg(lines).arg(args.at(1)) << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("export", "export SITE_ID ZIEL.xlsx|ZIEL.csv [--db DATEI]", exportCommand);
