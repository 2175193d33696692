// tarvlog copy-db: the logs, heat-up programs and company settings of one database copied into another, what it holds left out.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/logs/copy_database.h"
#include "core/data/data_module.h"

namespace {

void printCounts(QTextStream &out, const QString &what, const core::CopyCounts &counts, const char *keyName)
{
    out << QStringLiteral("%1: %2 kopiert, %3 übersprungen (schon vorhanden)").arg(what).arg(counts.copied).arg(counts.skipped);
    if (counts.withoutKey > 0)
        out << QStringLiteral(", %1 ohne %2 nicht kopiert").arg(counts.withoutKey).arg(QLatin1String(keyName));
    out << '\n';
}

void printReport(QTextStream &out, QTextStream &err, const core::CopyReport &report)
{
    if (report.backupFailure)
        err << *report.backupFailure << Qt::endl;
    printCounts(out, QStringLiteral("Aufzeichnungen"), report.logs, "site_id");
    printCounts(out, QStringLiteral("Programme"), report.programs, "program_id");
    printCounts(out, QStringLiteral("Firmendaten"), report.settings, "setting_id");
    out.flush();
}

int copyDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2) {
        err << QStringLiteral("Aufruf: tarvlog copy-db VON NACH\n");
        return 2;
    }
    core::TDM from;
    tarvlog::openDatabase(from, args.at(0), err, core::Access::ReadOnly);
    core::TDM to;
    tarvlog::openDatabase(to, args.at(1), err);
    core::CopyReport report;
    try {
        core::copyDatabase(from, to, report);
    } catch (const core::Error &) {
        // What was copied before the failure stays, and is told.
        printReport(out, err, report);
        throw;
    }
    printReport(out, err, report);
    return 0;
}

} // namespace

TARVLOG_COMMAND("copy-db", "copy-db VON NACH", copyDb);
