// Times the import run over one folder into one database file; prints the milliseconds.
#include "core/data/data_module.h"
#include "core/import/import_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: bench_import FOLDER DATABASE\n";
        return 2;
    }
    try {
        core::TDM dm;
        dm.openDatabase(args.at(2));
        QElapsedTimer timer;
        timer.start();
        core::runImport(dm, core::importFolderOf(args.at(1)), {});
        out << timer.elapsed() << '\n';
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}
