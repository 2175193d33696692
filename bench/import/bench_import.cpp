// Times the import run over one folder into one database file; prints wall-clock and CPU milliseconds.
#include "core/data/data_module.h"
#include "core/import/import_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <ctime>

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
        core::data::TDM dm;
        dm.openDatabase(args.at(2));
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        core::import::runImport(dm, core::import::importFolderOf(args.at(1)), {});
        // CPU time as well: on a shared machine it varies less than the wall clock.
        out << timer.elapsed() << ' ' << (std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC << '\n';
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}
