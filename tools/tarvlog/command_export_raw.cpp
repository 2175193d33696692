// tarvlog export-raw: writes a log's device file back as it was imported, byte for byte.
#include "tools/tarvlog/commands.h"

#include "core/data/data_module.h"
#include "core/import/original_file.h"

namespace {

int exportRawCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    if (args.size() != 2) {
        err << QStringLiteral("Aufruf: tarvlog export-raw SITE_ID ZIEL [--db DATEI]\n");
        return 2;
    }
    core::data::TDM dm;
    // Read-only: the kept device file is only read from the database and written to the target.
    tarvlog::openDatabase(dm, database, err, core::db::Access::ReadOnly);
    // Takes the stored original of log `args.at(0)` and writes it to `args.at(1)`; the returned
    // `KeptOriginal` describes what was written.
    const core::logs::KeptOriginal written = core::import::exportOriginal(dm.con, args.at(0), args.at(1));
    // `.arg(written.sha256, args.at(1))` fills %3 and %4 in one call.
    out << QStringLiteral("%1 (%2 Bytes, SHA-256 %3) in „%4“ geschrieben.").arg(written.fileName).arg(written.size).arg(written.sha256, args.at(1))
        << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("export-raw", "export-raw SITE_ID ZIEL [--db DATEI]", exportRawCommand);
