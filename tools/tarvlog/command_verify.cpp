// tarvlog verify: whether a PDF is, byte for byte, a protocol the program issued; exit code 1 when not.
#include "tools/tarvlog/commands.h"

#include "core/data/data_module.h"
#include "core/protocol/protocol_issue.h"

namespace {

int verifyCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    if (args.size() != 1) {
        err << QStringLiteral("Aufruf: tarvlog verify DATEI.pdf [--db DATEI]\n");
        return 2;
    }
    core::data::TDM dm;
    tarvlog::openDatabase(dm, database, err, core::db::Access::ReadOnly);
    const core::protocol::FileVerdict verdict = core::protocol::verifyProtocolFile(dm.con, args.at(0), dm.regionalSettings());
    out << verdict.text << '\n';
    return verdict.issued ? 0 : 1;
}

} // namespace

TARVLOG_COMMAND("verify", "verify DATEI.pdf [--db DATEI]", verifyCommand);
