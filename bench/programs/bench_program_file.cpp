// Benchmark: the device program file export over large existing files (50 programs into 20 MB, 2 into 100 MB).
#include "core/data/data_module.h"
#include "core/programs/program_file_export.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// An existing file of about `megabytes`: the program section first, then a
// large section of other keys, so that the whole file has to be read through.
void writeExistingFile(const QString &path, int megabytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The program section comes first: Entries=8 and four keys per entry, each line ending in
    // CRLF.
    QByteArray block = "[ProgramMode]\r\nEntries=8\r\n";
    for (int n = 1; n <= 8; ++n)
        block += QStringLiteral("Line%1=Alt%1\r\nDuration%1=9\r\nTemperatures%1=30\r\nEndTemp%1=30\r\n").arg(n).toLatin1();
    block += "\r\n[Protokoll]\r\n";
    file.write(block);
    // For 20 MB the target is 20,971,520 bytes.
    const qint64 target = qint64(megabytes) * 1024 * 1024;
    QByteArray chunk;
    // The chunk grows until it holds at least 1 MiB of "MessungN=…" lines and is then written
    // whole again and again. The file therefore ends at or just above the target.
    for (int n = 0; chunk.size() < 1024 * 1024; ++n)
        chunk += QStringLiteral("Messung%1=20,25,30,35,40,45\r\n").arg(n).toLatin1();
    while (file.size() < target)
        file.write(chunk);
}

double exportSeconds(const QTemporaryDir &dir, int programs, int megabytes)
{
    // All cases share one temporary folder, so the previous case's database file is removed before
    // a new one is made.
    QFile::remove(dir.filePath(QStringLiteral("TarvLogs.db")));
    const QString db = testsupport::makeDatabase(dir);
    QString sql = QStringLiteral("BEGIN;");
    // All programs go in within one transaction. Row n has id "idn", name "Programm n", number n,
    // the same five temperatures, NULL, and 20.
    for (int n = 1; n <= programs; ++n)
        sql += QStringLiteral("INSERT INTO Programs VALUES ('id%1','Programm %1',%1,'20,25,30,35,40',NULL,20);").arg(n);
    testsupport::execSql(db, sql + QStringLiteral("COMMIT;"));
    const QString target = dir.filePath(QStringLiteral("TARVENIK.PRG"));
    writeExistingFile(target, megabytes);

    core::data::TDM dm;
    dm.openDatabase(db);
    QElapsedTimer clock;
    clock.start();
    core::programs::exportPrograms(dm, target);
    // Only exportPrograms is timed; building the database and the existing file is not.
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testsupport::useGermanSettings();
    QTemporaryDir dir;
    QTextStream out(stdout);
    out << "device program file export (one pass, replaced once)\n";
    // Each pair is {programs, megabytes}.
    const int cases[][2] = {{50, 20}, {52, 10}, {2, 100}};
    for (const auto &c : cases) {
        const double seconds = exportSeconds(dir, c[0], c[1]);
        out << QStringLiteral("  %1 programs into a %2 MB file: %3 s\n").arg(c[0]).arg(c[1]).arg(seconds, 0, 'f', 3);
        out.flush();
    }
    return 0;
}
