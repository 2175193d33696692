// Times the PDF protocol of a long log against LibreOffice converting the same lines from CSV, and reports peak memory.
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "core/protocol/protocol_report.h"
#include "platform/regional_settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// One fixed id ties the header to every line and is used to locate the log later. As a string
// literal it lives for the whole run, which allows the SQLITE_STATIC binding below.
const char *siteId = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    // Any failed statement ends the benchmark with SQLite's error text.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("SQL failed: %s", error);
}

// A database with one log of `lines` lines (a reading every minute, a
// message now and then) and the same lines as a semicolon-separated file.
void makeLog(const QString &dbPath, const QString &csvPath, int lines)
{
    core::db::createDatabase(dbPath);
    sqlite3 *db = nullptr;
    sqlite3_open(dbPath.toUtf8().constData(), &db);
    exec(db, "update Settings set settings_value='Heizdienst Muster GmbH' where setting_id='company.name'");
    // The "\n" in the C++ literal puts a real line break into the address stored in the header.
    const QByteArray header = QStringLiteral(
        "insert into LogHeader (site_id, site_name, site_address, created_by, log_status, program_name, start_date, "
        "end_date) values ('%1', 'Neubau Lindenstraße', 'Lindenstraße 4\n12345 Musterstadt', 'M. Berger', 1, "
        "'Estrich 21 Tage', '2018-05-24', '2018-06-14')").arg(QLatin1String(siteId)).toUtf8();
    exec(db, header.constData());

    QFile csv(csvPath);
    if (!csv.open(QIODevice::WriteOnly))
        qFatal("cannot write the CSV file");
    QTextStream out(&csv);
    // UTF-8 is set so that the "°C" in the heading is written as UTF-8.
    out.setEncoding(QStringConverter::Utf8);
    out << "Datum;Uhrzeit;Nachricht;Solltemperatur (°C);Kesseltemperatur (°C)\n";

    // All inserts share one transaction. Otherwise SQLite's autocommit would commit every row on
    // its own.
    exec(db, "begin");
    sqlite3_stmt *insert = nullptr;
    // The insert names no columns, so the seven values are bound in the table's column order: id,
    // site, set, boiler, message, date, time.
    sqlite3_prepare_v2(db, "insert into LogData values (?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    const QDateTime start(QDate(2018, 5, 24), QTime(8, 0));
    for (int i = 0; i < lines; ++i) {
        const QDateTime at = start.addSecs(60LL * i);
        // The set temperature steps every 200 minutes through 20 to 54, and the boiler runs from
        // set - 3 to set + 3. For i = 450 the set temperature is 20 + 2 = 22 and the boiler 22 - 3
        // + 450 % 7 = 21.
        const int set = 20 + (i / 200) % 35;
        const int boiler = set - 3 + i % 7;
        // Every 500th line reads "Brenner ein". The others get an empty message, which is bound as
        // empty text.
        const QString message = i % 500 == 0 ? QStringLiteral("Brenner ein") : QString();
        const QByteArray id = QStringLiteral("r%1").arg(i).toUtf8();
        const QByteArray date = at.date().toString(Qt::ISODate).toUtf8();
        const QByteArray time = at.time().toString(Qt::ISODate).toUtf8();
        const QByteArray text = message.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because id, date, time and text are
        // destroyed at the end of each pass.
        sqlite3_bind_text(insert, 1, id.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, siteId, -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, set);
        sqlite3_bind_int(insert, 4, boiler);
        sqlite3_bind_text(insert, 5, text.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, time.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // Resetting lets the same prepared statement run again with the next line's bindings.
        sqlite3_reset(insert);
        // The CSV holds the same line with German date and time formats, for example
        // "24.05.2018;08:00:00".
        out << at.date().toString(QStringLiteral("dd.MM.yyyy")) << ';' << at.time().toString(QStringLiteral("HH:mm:ss"))
            << ';' << message << ';' << set << ';' << boiler << '\n';
    }
    sqlite3_finalize(insert);
    exec(db, "commit");
    sqlite3_close(db);
}

// User and system CPU seconds used so far by this process or by its finished children.
double cpuSeconds(int who)
{
    // RUSAGE_CHILDREN counts only children that have finished and been waited for, which
    // waitForFinished ensures.
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double peakMegabytes(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // ru_maxrss never falls, so a later call returns the larger of the log creation peak and the
    // protocol peak. The "before" value is printed beside it for comparison.
    return usage.ru_maxrss / 1024.0;   // kilobytes on Linux
}

} // namespace

int main(int argc, char **argv)
{
    // Without a platform chosen by the caller, the offscreen platform lets the benchmark run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const qsizetype linesAt = args.indexOf(QStringLiteral("--lines"));
    // The default is 10,000 lines. A "--lines" with nothing after it gives an empty value and so
    // 0.
    const int lines = linesAt >= 0 ? args.value(linesAt + 1).toInt() : 10000;
    const bool oursOnly = args.contains(QStringLiteral("--ours-only"));
    // The German settings are set before anything is formatted for the protocol.
    platform::setRegionalSettingsOverride(platform::RegionalSettings::german());

    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("TarvLogs.db"));
    const QString csvPath = dir.filePath(QStringLiteral("log.csv"));
    makeLog(dbPath, csvPath, lines);
    const double before = peakMegabytes(RUSAGE_SELF);

    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    int sheets = 0;
    {
        core::data::TDM dm;
        dm.openDatabase(dbPath);
        // The log is selected by the same id that makeLog wrote.
        dm.dbHeader.locate(QStringLiteral("site_id"), QString::fromLatin1(siteId));
        const core::protocol::CompanyTexts company = core::protocol::readCompanyTexts(dm.dbPostavke);
        const core::protocol::ProtocolReport report(dm, company);
        report.writePdf(dir.filePath(QStringLiteral("ours.pdf")));
        // The number of sheets is taken from the report's layout after the PDF has been written.
        sheets = report.layout().sheetCount();
    }
    const double ours = timer.elapsed() / 1000.0;
    const double oursCpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    out << "lines " << lines << ", sheets " << sheets << ", PDF "
        << QFileInfo(dir.filePath(QStringLiteral("ours.pdf"))).size() / 1024 << " KB\n";
    out << "ours:        " << QString::number(ours, 'f', 2) << " s wall, " << QString::number(oursCpu, 'f', 2)
        << " s CPU, peak " << QString::number(peakMegabytes(RUSAGE_SELF), 'f', 0)
        << " MB (" << QString::number(before, 'f', 0) << " MB before the protocol)\n";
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
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                QStringLiteral("--infilter=CSV:59,34,76,1"), QStringLiteral("--outdir"), outDir, file});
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
    // The child CPU time is read after the warm-up, so only the timed conversion's CPU is counted.
    const double childCpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    timer.restart();
    convert(csvPath, dir.path());
    const double theirs = timer.elapsed() / 1000.0;
    const double theirsCpu = cpuSeconds(RUSAGE_CHILDREN) - childCpuBefore;
    if (!QFile::exists(dir.filePath(QStringLiteral("log.pdf")))) {
        out << "LibreOffice wrote no PDF\n";
        return 1;
    }
    // The children's peak is the largest of any waited child, the warm-up run included.
    out << "LibreOffice: " << QString::number(theirs, 'f', 2) << " s wall, " << QString::number(theirsCpu, 'f', 2)
        << " s CPU, peak "
        << QString::number(peakMegabytes(RUSAGE_CHILDREN), 'f', 0) << " MB, PDF "
        << QFileInfo(dir.filePath(QStringLiteral("log.pdf"))).size() / 1024 << " KB\n";
    // Ratios above 1 mean the protocol took longer than LibreOffice, in wall time and in CPU time
    // separately.
    out << "ratio ours / LibreOffice: " << QString::number(ours / theirs, 'f', 2) << " wall, "
        << QString::number(oursCpu / theirsCpu, 'f', 2) << " CPU\n";
    return 0;
}
