// Export speed and memory: a log of N lines (default 100,000) as an Excel workbook, timed against
// "soffice --headless --convert-to xlsx" of the same lines as CSV, and the memory the export takes
// above the loaded log (goals: ratio <= 0.5; 1,000,000 lines within 100 MB).
#include "bench/details/big_log.h"
#include "core/data/data_module.h"
#include "core/export/current_log_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Resident or peak resident memory in MB from /proc/self/status; -1 elsewhere.
double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   102400 kB" yields 102400 / 1024 = 100 MB. A field that is not found
    // falls through to -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() / 1024.0;
    return -1;
}

// Lets the peak (VmHWM) start again from the present resident size.
void resetPeak()
{
    // If clear_refs cannot be opened, nothing is written and VmHWM keeps the highest size so far.
    // The "above" figure then includes filling and loading the log.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name. removeAll takes the flag out wherever it stands, so it cannot
    // be mistaken for the value of --lines.
    QStringList args = app.arguments().mid(1);
    const bool oursOnly = args.removeAll(QStringLiteral("--ours-only")) > 0;
    int lines = 100000;
    // Without a number after --lines the default of 100,000 stays. A non-number becomes 0 through
    // toInt.
    const int at = int(args.indexOf(QStringLiteral("--lines")));
    if (at >= 0 && at + 1 < args.size())
        lines = args.at(at + 1).toInt();
    QTextStream out(stdout);
    testsupport::useGermanSettings();

    QTemporaryDir dir;
    // The set temperature changes once a day (every 1440 lines) through 40 values, and the boiler
    // adds i % 3 to it. Every 5000th line carries a message, for example "Störung 5000".
    const QString db = benchlog::fill(dir, lines, QStringLiteral("20 + (i / 1440) % 40"), QStringLiteral("18 + (i / 1440) % 40 + i % 3"),
                                      QStringLiteral("CASE WHEN i % 5000 = 0 THEN 'Störung ' || i ELSE NULL END"));
    core::data::TDM dm;
    dm.openDatabase(db);
    if (!dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("big")))
        return 1;
    // The resident size is read after locate, with the log loaded, and only then is the peak
    // reset, so the peak below measures from this point.
    const double loaded = statusMegabytes("VmRSS:");
    resetPeak();

    QElapsedTimer timer;
    timer.start();
    const QString workbook = dir.filePath(QStringLiteral("ours.xlsx"));
    // This call and the CSV export below differ only in the file name's ending.
    core::exports::exportCurrentLog(dm, workbook);
    const double ours = timer.elapsed() / 1000.0;
    // The peak is read right after the workbook is written, before the CSV export could raise it.
    const double peak = statusMegabytes("VmHWM:");
    out << "lines " << lines << ", workbook " << QFileInfo(workbook).size() / 1024 << " KB\n";
    out << "ours:        " << QString::number(ours, 'f', 2) << " s; memory " << QString::number(loaded, 'f', 0)
        << " MB with the log loaded, peak " << QString::number(peak, 'f', 0) << " MB during the export: "
        << QString::number(peak - loaded, 'f', 0) << " MB above\n";
    timer.restart();
    const QString csv = dir.filePath(QStringLiteral("log.csv"));
    // The CSV is timed here and is also the input for LibreOffice's conversion.
    core::exports::exportCurrentLog(dm, csv);
    out << "CSV:         " << QString::number(timer.elapsed() / 1000.0, 'f', 2) << " s, "
        << QFileInfo(csv).size() / 1024 << " KB\n";
    out.flush();
    if (oursOnly)
        return 0;

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        out << "LibreOffice (soffice) is not installed: no comparison\n";
        return 0;
    }
    const auto convert = [&](const QString &file, const QString &outDir) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The profile lives in the temporary folder, so the warm-up run fills it and the user's
        // own LibreOffice profile is left alone.
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("xlsx"),
                                QStringLiteral("--infilter=CSV:59,34,76,1"), QStringLiteral("--outdir"), outDir, file});
        // A timeout of -1 waits as long as the conversion takes.
        process.waitForFinished(-1);
    };
    // A first conversion of a one-line file sets up LibreOffice's profile, so
    // that the timed one measures the conversion alone.
    QDir(dir.path()).mkdir(QStringLiteral("warm"));
    QFile small(dir.filePath(QStringLiteral("warm/one.csv")));
    if (small.open(QIODevice::WriteOnly))
        small.write("Datum;Uhrzeit\n24.05.2018;08:00:00\n");
    small.close();
    convert(small.fileName(), dir.filePath(QStringLiteral("warm")));
    timer.restart();
    // LibreOffice writes its result into the output folder under the input's base name, which is
    // why log.xlsx is checked below.
    convert(csv, dir.path());
    const double theirs = timer.elapsed() / 1000.0;
    const QString converted = dir.filePath(QStringLiteral("log.xlsx"));
    if (!QFile::exists(converted)) {
        out << "LibreOffice wrote no workbook\n";
        return 1;
    }
    out << "LibreOffice: " << QString::number(theirs, 'f', 2) << " s, workbook " << QFileInfo(converted).size() / 1024
        << " KB\n";
    // A ratio of 0.4 means the export took 40% of LibreOffice's time.
    out << "ratio ours / LibreOffice: " << QString::number(ours / theirs, 'f', 2) << '\n';
    return 0;
}
