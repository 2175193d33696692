// tarvlog backup and restore: a backup of the database into its "Sicherung" folder, and a backup put back in its place.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/localfile/backups.h"
#include "core/data/data_module.h"

#include <QDateTime>
#include <QDir>

namespace {

// Takes only `--db`. It prints the path that `dm.backUp()` returns, in the system's separators.
int backupCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    // `takeDatabasePath` removes the `--db` option from `args`, so anything left over is an
    // unexpected argument.
    const QString path = tarvlog::takeDatabasePath(args);
    if (!args.isEmpty())
        throw core::common::Error(tarvlog::unexpectedArgument(args.first()));
    core::data::TDM dm;
    tarvlog::openDatabase(dm, path, err);
    out << QDir::toNativeSeparators(dm.backUp()) << '\n';
    return 0;
}

int restoreCommand(const QStringList &arguments, QTextStream &out, QTextStream &)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    // `removeAll` returns how many were removed, so `--force` given once or more counts the same.
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    // Exactly one argument must remain after `--db` and `--force` are taken: the backup file.
    if (args.size() != 1)
        throw core::common::Error(QStringLiteral("restore braucht eine DATEI: die Sicherung, die an die Stelle der Datenbank tritt."));
    // Without `--force` only a backup of this database is accepted (`ThisDatabase`); with it, any
    // (`Any`). The result is the path where the replaced file was kept, or empty.
    const QString replaced = core::localfile::restoreDatabase(args.first(), path, QDateTime::currentDateTime(),
                                                   force ? core::localfile::BackupOrigin::Any : core::localfile::BackupOrigin::ThisDatabase);
    out << QStringLiteral("„%1“ wiederhergestellt aus „%2“.").arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(args.first()))
        << '\n';
    // The second line appears only when `restoreDatabase` kept the replaced file somewhere.
    if (!replaced.isEmpty())
        out << QStringLiteral("Die ersetzte Datei liegt als „%1“ bereit.").arg(QDir::toNativeSeparators(replaced)) << '\n';
    return 0;
}

// Damage in indexes alone: the rows are whole, the indexes are built anew.
int repairCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    if (!args.isEmpty())
        throw core::common::Error(tarvlog::unexpectedArgument(args.first()));
    core::data::TDM dm;
    tarvlog::openDatabase(dm, path, err);
    // `repairIndexes` returns the path of the backup it made before rebuilding, which the message
    // reports.
    const QString backup = dm.repairIndexes();
    out << QStringLiteral("Die Indizes wurden neu aufgebaut; die Datei ist wieder unbeschädigt. Sicherung vorher: „%1“.")
               .arg(QDir::toNativeSeparators(backup))
        << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("repair", "repair [--db DATEI]", repairCommand);
TARVLOG_COMMAND("backup", "backup [--db DATEI]", backupCommand);
TARVLOG_COMMAND("restore", "restore DATEI [--force] [--db DATEI]", restoreCommand);
