// tarvlog create-db: a new database with every table, its indexes and the delivered rows, as a file or in a server's empty database.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/db/create_database.h"
#include "core/db/database_location.h"

namespace {

int createDbCommand(const QStringList &args, QTextStream &out, QTextStream &)
{
    if (args.size() != 1)
        throw core::common::Error(QStringLiteral("create-db braucht eine DATEI oder eine Adresse postgresql://…"));
    core::db::createDatabase(args.first());
    out << QStringLiteral("Die Datenbank „%1“ ist angelegt.").arg(core::db::locationForDisplay(args.first())) << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("create-db", "create-db DATEI|postgresql://BENUTZER@SERVER/DATENBANK", createDbCommand);
