// tarvlog copy-db: what one database changed since the last copy brought into another, conflicts and deletions listed.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/logs/copy_database.h"
#include "core/data/data_module.h"

namespace {

void printCounts(QTextStream &out, const QString &what, const core::logs::CopyCounts &counts, const char *keyName)
{
    out << what << ": " << counts.copied << " kopiert, " << counts.updated << " übernommen (in der Quelle geändert), "
        << counts.skipped << " gleich, " << counts.changedInTarget << " im Ziel geändert (bleibt)";
    if (counts.withoutKey > 0)
        out << ", " << counts.withoutKey << " ohne " << keyName << " nicht kopiert";
    out << '\n';
}

void printList(QTextStream &out, const char *heading, const QStringList &rows)
{
    if (rows.isEmpty())
        return;
    out << heading << '\n';
    for (const QString &row : rows)
        out << "  " << row << '\n';
}

void printReport(QTextStream &out, QTextStream &err, const core::logs::CopyReport &report)
{
    if (report.backupFailure)
        err << *report.backupFailure << Qt::endl;
    printCounts(out, "Aufzeichnungen", report.logs, "site_id");
    printCounts(out, "Aufheizprogramme", report.programs, "program_id");
    printCounts(out, "Firmendaten", report.settings, "setting_id");
    printCounts(out, "Beilagen der Aufzeichnungen (Programmkopie, Originaldatei, ausgegebene Protokolle, CM-Messungen, Bemerkungen, Gerätedaten)",
                report.logTables, "site_id");
    printList(out, "Konflikte (auf beiden Seiten seit der letzten Kopie geändert, auf beiden belassen):", report.conflicts);
    printList(out, "In der Quelle gelöscht, im Ziel behalten:", report.deletedInSource);
    printList(out, "Im Ziel gelöscht, nicht wieder angelegt:", report.deletedInTarget);
    out.flush();
}

int copyDb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 2) {
        err << QStringLiteral("Aufruf: tarvlog copy-db VON NACH\n");
        return 2;
    }
    core::data::TDM from;
    // The source keeps the record of the copy too, so that the next one, either way, knows what changed since.
    tarvlog::openDatabase(from, args.at(0), err);
    core::data::TDM to;
    tarvlog::openDatabase(to, args.at(1), err);
    core::logs::CopyReport report;
    try {
        core::logs::copyDatabase(from, to, report);
    } catch (const core::common::Error &) {
        // What was copied before the failure stays, and is told.
        printReport(out, err, report);
        throw;
    }
    printReport(out, err, report);
    return 0;
}

} // namespace

TARVLOG_COMMAND("copy-db", "copy-db VON NACH", copyDb);
