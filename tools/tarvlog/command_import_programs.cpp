// tarvlog import-programs: the programs of a unit's program file beside the stored ones; --take stores the picked ones.
#include "tools/tarvlog/commands.h"
#include "tools/tarvlog/program_cells.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/programs/program_file_reader.h"
#include "core/programs/program_import.h"

#include <QSet>

namespace {

// "all" or program numbers of the file, e.g. "1,3".
QList<core::programs::ProgramValues> pickedPrograms(const QString &take, const QList<core::programs::ProgramValues> &read)
{
    // "all" returns every program in file order.
    if (take == QLatin1String("all"))
        return read;
    QSet<int> numbers;
    // Each comma-separated part is trimmed and must be a number from 1 to the count of programs.
    // With three programs, "1, 3" is accepted, while "0", "4" or "x" throws.
    for (const QString &part : take.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > read.size())
            throw core::common::Error(QStringLiteral("--take: „%1“ ist kein Programm der Datei (1 bis %2).").arg(part).arg(read.size()));
        // A set, so "1,1" picks program 1 once.
        numbers.insert(n);
    }
    QList<core::programs::ProgramValues> picked;
    // The picks come out in file order whatever order was typed: "3,1" yields programs 1 then 3.
    for (int n = 1; n <= read.size(); ++n) {
        if (numbers.contains(n))
            picked.append(read.at(n - 1));
    }
    return picked;
}

int importPrograms(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    const QString take = tarvlog::takeOption(args, QStringLiteral("--take"));
    if (args.size() != 1) {
        err << QStringLiteral("Aufruf: tarvlog import-programs DATEI [--take all|N,N...] [--db DATEI]\n");
        return 2;
    }
    // The program file is read before the database is opened, so an unreadable file fails first.
    const QList<core::programs::ProgramValues> read = core::programs::readProgramFile(args.first());
    core::data::TDM dm;
    tarvlog::openDatabase(dm, database, err);
    QList<core::programs::ProgramValues> stored;
    for (int row = 0; row < dm.dbPrograms.recordCount(); ++row)
        stored.append(core::programs::programAt(dm.dbPrograms, row));
    // `--take` is checked before anything is listed, so a bad number stops the command with no
    // output.
    const QList<core::programs::ProgramValues> picked = take.isEmpty() ? QList<core::programs::ProgramValues>() : pickedPrograms(take, read);
    // One line per program of the file, numbered from 1, with how it matches the stored programs.
    for (int n = 0; n < read.size(); ++n)
        out << (n + 1) << '\t' << tarvlog::programCells(read.at(n), {core::programs::storedMatchText(core::programs::matchStored(read.at(n), stored))}) << '\n';
    // Without `--take` the command only lists and stores nothing.
    if (take.isEmpty())
        return 0;
    // `takeInPrograms` reports how many it stored, which can be fewer than were picked.
    const int count = core::programs::takeInPrograms(dm, picked);
    out << QStringLiteral("%1 von %2 gewählten Programmen übernommen.").arg(count).arg(picked.size()) << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("import-programs", "import-programs DATEI [--take all|N,N...] [--db DATEI]", importPrograms);
