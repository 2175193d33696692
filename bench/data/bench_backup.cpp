// What the backups and the checks of the file cost on a large database: opening, the full check, one backup, an import of one file with and without its backup.
#include "core/localfile/backups.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <ctime>

namespace {

// A fresh copy of the database in its own folder; withBackups false puts a
// file where the backup folder belongs, so that the backup fails at once.
QString freshCopy(const QTemporaryDir &work, const QString &database, bool withBackups)
{
    const QString folder = work.filePath(withBackups ? "mit" : "ohne");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString copy = folder + "/TarvLogs.db";
    QFile::copy(database, copy);
    if (!withBackups) {
        QFile blocker(core::localfile::backupFolderOf(copy));
        blocker.open(QIODevice::WriteOnly);
    }
    return copy;
}

// Wall-clock and CPU milliseconds of one step: on a shared machine the CPU
// time varies less (it counts every thread of the process).
struct Figure {
    QList<qint64> wall, cpu;
};

class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart()
    {
        m_timer.start();
        m_cpu = std::clock();
    }
    void stopInto(Figure &figure)
    {
        figure.wall << m_timer.elapsed();
        figure.cpu << (std::clock() - m_cpu) * 1000 / CLOCKS_PER_SEC;
        restart();
    }

private:
    QElapsedTimer m_timer;
    std::clock_t m_cpu = 0;
};

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

QString row(const char *what, const Figure &figure)
{
    return QStringLiteral("%1 %2 ms wall, %3 ms CPU\n").arg(QString::fromLatin1(what), -44).arg(median(figure.wall), 6).arg(median(figure.cpu), 6);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: bench_backup DATABASE FOLDER_WITH_ONE_NEW_LOG [RUNS]\n";
        return 2;
    }
    const QString database = args.at(1);
    const QString folder = core::import::importFolderOf(QDir::toNativeSeparators(args.at(2)));
    const int runs = args.size() > 3 ? args.at(3).toInt() : 5;
    QTemporaryDir work;
    Figure openingForReading, opening, fullCheck, backup, importWith, importWithout;
    try {
        for (int run = 0; run < runs; ++run) {
            {
                // The same opening without the full check beside it.
                core::data::TDM dm;
                const QString copy = freshCopy(work, database, true);
                Stopwatch watch;
                dm.openDatabase(copy, core::db::Access::ReadOnly);
                watch.stopInto(openingForReading);
            }
            {
                core::data::TDM dm;
                const QString copy = freshCopy(work, database, true);
                Stopwatch watch;
                dm.openDatabase(copy);
                watch.stopInto(opening);
                dm.awaitFullCheck();
                watch.stopInto(fullCheck);
                dm.backUp();
                watch.stopInto(backup);
            }
            for (const bool withBackups : {true, false}) {
                core::data::TDM dm;
                dm.openDatabase(freshCopy(work, database, withBackups));
                // The run's own time: the full check has answered, as it has a few seconds after the start.
                dm.awaitFullCheck();
                Stopwatch watch;
                core::import::runImport(dm, folder, {});
                watch.stopInto(withBackups ? importWith : importWithout);
            }
        }
    } catch (const std::exception &e) {
        QTextStream(stderr) << e.what() << '\n';
        return 1;
    }
    out << "medians of " << runs << " runs (" << QFileInfo(database).size() / 1000000 << " MB)\n"
        << row("opening for reading only (no full check):", openingForReading)
        << row("opening (quick check, size check, tables):", opening)
        << row("full check, after the opening:", fullCheck)
        << row("one backup:", backup)
        << row("import of one file with its backup:", importWith)
        << row("import of one file, backup failing at once:", importWithout);
    return 0;
}
