// tarvlog import: the import run of the import dialog over a folder, its messages on standard output.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"

#include <QDir>

namespace {

int importFolder(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    if (args.size() != 1)
        throw core::common::Error(QStringLiteral("import braucht einen ORDNER mit den Aufzeichnungen."));

    core::data::TDM dm;
    tarvlog::openDatabase(dm, path, err);
    // As the import dialog's folder picker gives it: with the system's separators.
    const QString folder = core::import::importFolderOf(QDir::toNativeSeparators(args.first()));
    core::import::ImportRunHooks hooks;
    hooks.message = [&out](const QString &text) { out << text << '\n'; };
    hooks.serveMessages = [&out] { out.flush(); };
    hooks.warning = [&out, &err](const QString &text) {
        out.flush();
        err << text << Qt::endl;
    };
    out << core::import::importPathMessage(folder) << '\n';
    // A failure reaches main, which prints it on standard error with exit code 1.
    core::import::runImport(dm, folder, hooks);
    return 0;
}

} // namespace

TARVLOG_COMMAND_DRAWING_NOTHING("import", "import ORDNER [--db DATEI]", importFolder);
