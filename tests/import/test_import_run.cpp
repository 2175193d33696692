// The import run over a folder: the file search with its attribute rule, the messages and what is stored.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "platform/file_search.h"
#include "platform/system_message.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/log_summary.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A failed open is recorded by QVERIFY, which returns from this helper only, so the calling test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One log: the header line, one data line and the end line, each ending in CR LF.
const QByteArray kLog = "SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;18C\r\n25.05.2018;08:00;Ende\r\n";

// Collects what one run reports: its messages in order, how often it served window messages, and
// the text of an Error that ended it.
struct Run {
    QStringList messages;
    int served = 0;
    QString error;
};

// Catching Error keeps the messages collected before a failure for the test to compare; other
// exceptions pass through.
Run runOn(core::data::TDM &dm, const QString &folder)
{
    Run run;
    core::import::ImportRunHooks hooks;
    hooks.message = [&](const QString &m) { run.messages << m; };
    hooks.serveMessages = [&] { ++run.served; };
    try {
        core::import::runImport(dm, folder, hooks);
    } catch (const core::common::Error &e) {
        run.error = e.text();
    }
    return run;
}

} // namespace

class TestImportRun : public QObject {
    Q_OBJECT
private slots:
    // A disk that fails while a file's rows are written: the error names the
    // file and the cause, in German.
    void aFailingDiskNamesTheFileAndTheCause_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cause");
        QTest::newRow("drive full") << SQLITE_FULL << "Der Datenträger ist voll.";
        QTest::newRow("write fails") << SQLITE_IOERR_WRITE << "Lese- oder Schreibfehler auf dem Datenträger";
    }

    void aFailingDiskNamesTheFileAndTheCause()
    {
        if (testsupport::onServer())
            QSKIP("The disk's faults are a local file's; the server's own faults are tested in test_server_faults.");
        QFETCH(int, code);
        QFETCH(QString, cause);
        // Installs the fault-injecting file system that arm and disarm control.
        faultvfs::install();
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // No backup folder can be made: the run's only writes are the file's.
        writeFile(dir.filePath("Sicherung"), "kein Ordner");
        const QString folder = dir.filePath("stick");
        QDir().mkpath(folder);
        writeFile(folder + "/a.csv", kLog);
        core::data::TDM dm;
        dm.openDatabase(db);
        // The full check has finished before the fault is armed, so the armed write falls within
        // the run.
        dm.awaitFullCheck();
        faultvfs::arm(faultvfs::Kind::Write, 1, code);
        const Run run = runOn(dm, core::import::importFolderOf(folder));
        faultvfs::disarm();
        // fired confirms the armed fault was actually hit, so the error really comes from the
        // disk.
        QVERIFY(faultvfs::fired());
        QVERIFY2(run.error.startsWith(QStringLiteral("Die Aufzeichnung „%1a.csv“ wurde nicht vollständig gespeichert: ").arg(core::import::importFolderOf(folder)))
                     && run.error.contains(cause),
                 qPrintable(run.error));
        // No header of the failed log remains stored.
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("0"));
    }

    void attributeRule_data()
    {
        // The attribute words use the Windows bit meanings named by the rows. An entry is taken
        // when all its set bits lie within the nine lowest, 0x1FF. For example, 0x220 adds 0x200,
        // beyond that mask, and is passed over, while 0x1FF itself is taken.
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<bool>("taken");
        QTest::newRow("archive") << quint32(0x20) << true;
        QTest::newRow("normal") << quint32(0x80) << true;
        QTest::newRow("read-only hidden system") << quint32(0x7) << true;
        QTest::newRow("folder") << quint32(0x10) << true;
        QTest::newRow("all nine low bits") << quint32(0x1FF) << true;
        QTest::newRow("sparse") << quint32(0x220) << false;
        QTest::newRow("reparse point") << quint32(0x420) << false;
        QTest::newRow("compressed") << quint32(0x820) << false;
        QTest::newRow("offline") << quint32(0x1020) << false;
        QTest::newRow("not content-indexed") << quint32(0x2020) << false;
        QTest::newRow("encrypted") << quint32(0x4020) << false;
    }
    void attributeRule()
    {
        QFETCH(quint32, attributes);
        QFETCH(bool, taken);
        QCOMPARE(core::import::takenBySearch(attributes), taken);
    }

    // The search gives every entry that matches, whatever its kind, with its
    // attribute word; outside Windows the words keep the Windows meaning.
    void searchEntries()
    {
        QTemporaryDir dir;
        // The folder ends in a separator, so names are joined by appending.
        const QString folder = dir.path() + QLatin1Char('/');
        writeFile(folder + "plain.csv", kLog);
        writeFile(folder + "UPPER.CSV", kLog);
        writeFile(folder + "note.txt", kLog);
        // plain.csvx does not match *.csv by its long name. folder.csv is a directory and is still
        // listed, with the Directory bit.
        writeFile(folder + "plain.csvx", kLog);
        QVERIFY(QDir(folder).mkdir("folder.csv"));
        namespace attr = platform::attr;
        QMap<QString, quint32> expected{
            {"plain.csv", attr::Archive},
            {"UPPER.CSV", attr::Archive},
            {"folder.csv", attr::Directory},
        };
#ifdef Q_OS_WIN
        // The system's wildcards also match the short (8.3) name, where the
        // volume gives one: "plain.csvx" may be "PLAIN~1.CSV".
        const QString longName = QDir::toNativeSeparators(folder + "plain.csvx");
        // A short name exists only where the volume keeps one, so plain.csvx is expected only when
        // its short name ends in .CSV.
        wchar_t shortName[MAX_PATH] = {};
        if (GetShortPathNameW(reinterpret_cast<const wchar_t *>(longName.utf16()), shortName, MAX_PATH)
            && QString::fromWCharArray(shortName).endsWith(".CSV", Qt::CaseInsensitive))
            expected.insert("plain.csvx", attr::Archive);
        // Hidden and system are attributes of the file itself there.
        for (const auto &[name, attribute] : {std::pair{"hidden.csv", attr::Hidden}, std::pair{"system.csv", attr::System}}) {
            writeFile(folder + name, kLog);
            const QString path = QDir::toNativeSeparators(folder + name);
            QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t *>(path.utf16()), attr::Archive | attribute));
            expected.insert(name, attr::Archive | attribute);
        }
#else
        // Outside Windows, a leading dot counts as Hidden and a symbolic link is reported as
        // ReparsePoint.
        writeFile(folder + ".hidden.csv", kLog);
        expected.insert(".hidden.csv", attr::Archive | attr::Hidden);
        QVERIFY(QFile::link(folder + "plain.csv", folder + "link.csv"));
        expected.insert("link.csv", attr::ReparsePoint);
        // A FIFO is not listed: opening it would wait for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "pipe.csv").constData(), 0600), 0);
#endif

        QMap<QString, quint32> found;
        // The search takes the native path with the wildcard pattern and yields each entry's name
        // and attribute word.
        for (const auto &entry : platform::findEntries(QDir::toNativeSeparators(folder + "*.csv")))
            found.insert(entry.name, entry.attributes);
        QCOMPARE(found, expected);

        // findLogFiles applies the attribute rule to the search. The directory and the hidden
        // entry are taken, and only the link is dropped.
        QStringList taken = core::import::findLogFiles(core::import::importFolderOf(QDir::toNativeSeparators(dir.path())));
        taken.sort();
        QStringList all = expected.keys();
        all.removeOne("link.csv");   // a reparse point is passed over
        all.sort();
        QCOMPARE(taken, all);
        // A pattern in a folder that does not exist gives an empty list rather than an error.
        QVERIFY(platform::findEntries(QDir::toNativeSeparators(folder + "missing/*.csv")).isEmpty());
    }

    void readOnlyEntry()
    {
#ifndef Q_OS_WIN
        if (::geteuid() == 0)
            QSKIP("every file is writable for root");
#endif
        QTemporaryDir dir;
        writeFile(dir.filePath("ro.csv"), kLog);
        // With only the owner's read permission, the entry carries ReadOnly beside Archive.
        QVERIFY(QFile::setPermissions(dir.filePath("ro.csv"), QFile::ReadOwner));
        const auto entries = platform::findEntries(QDir::toNativeSeparators(dir.path() + "/*.csv"));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().attributes, platform::attr::Archive | platform::attr::ReadOnly);
        // Write permission is given back before the temporary folder is removed.
        QFile::setPermissions(dir.filePath("ro.csv"), QFile::ReadOwner | QFile::WriteOwner);
    }

    void importFolder()
    {
#ifdef Q_OS_WIN
        // The native separator is appended even when one is already there, as the drive-root case
        // shows.
        QCOMPARE(core::import::importFolderOf("E:\\Logs"), QStringLiteral("E:\\Logs\\"));
        // The root of a drive already ends with a separator and gets a second one.
        QCOMPARE(core::import::importFolderOf("E:\\"), QStringLiteral("E:\\\\"));
        QCOMPARE(core::import::importPathMessage("E:\\Logs\\"), QStringLiteral("Importpfad: E:\\Logs\\"));
#else
        QCOMPARE(core::import::importFolderOf("/media/stick"), QStringLiteral("/media/stick/"));
        // The root of a drive already ends with a separator and gets a second one.
        QCOMPARE(core::import::importFolderOf("/"), QStringLiteral("//"));
        QCOMPARE(core::import::importPathMessage("/media/stick/"), QStringLiteral("Importpfad: /media/stick/"));
#endif
    }

    // The fixture folder holds a Windows-1252 file with CR LF breaks and a
    // UTF-8 file with a mark and LF breaks; importing it a second time stores
    // nothing more and says so for each file.
    void fixtureFolderTwice()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        const QString folder = core::import::importFolderOf(testsupport::testDataPath("import/data/stick"));
        const QStringList names = core::import::findLogFiles(folder);
        // The two fixture names are compared as a set because their order follows the file system.
        // The expected messages are built in the order the names came back.
        QCOMPARE(QSet<QString>(names.begin(), names.end()), (QSet<QString>{"LOG0001.CSV", "log0002.csv"}));

        QStringList expected{"Aufzeichnungen werden gesucht..."};
        QStringList expectedAgain = expected;
        for (const QString &name : names) {
            expected << "Aufzeichnungen einlesen: " + name << "Einlesen " + name + " beendet.";
            expectedAgain << "Aufzeichnungen einlesen: " + name << name + " ist bereits importiert." << "Einlesen " + name + " beendet.";
        }
        expected << "Import beendet.";
        expectedAgain << "Import beendet.";

        const Run first = runOn(dm, folder);
        QCOMPARE(first.error, QString());
        QCOMPARE(first.messages, expected);
        // Two files give four calls to serveMessages, where a folder with nothing to import gives
        // none.
        QCOMPARE(first.served, 4);
        const QStringList stored = testimport::logSummary(db);
        const Run second = runOn(dm, folder);
        QCOMPARE(second.error, QString());
        QCOMPARE(second.messages, expectedAgain);
        // The second run passes over both files and leaves the stored summary exactly as it was.
        QCOMPARE(testimport::logSummary(db), stored);

        // 1 + 6 + 1 + 5 = 13 summary rows: an H row and six D rows for one log, an H row and five
        // D rows for the other.
        QCOMPARE(stored.size(), 1 + 6 + 1 + 5);
        QVERIFY(stored.contains("H TK-20417|03.11.2025|Estrich Zement 21 Tage|0|04.11.2025"));
        QVERIFY(stored.contains("D 03.11.2025|09:16:00|||Türe offen"));
        QVERIFY(stored.contains("D 04.11.2025|06:00:00|||Programm beendet, Endtemperatur 25°C"));
        QVERIFY(stored.contains("D 10.11.2025|13:01:00|||Störung: Fühler prüfen"));
        QVERIFY(stored.contains("D 10.11.2025|14:01:00|-5|12|"));
        QCOMPARE(testsupport::querySingle(db, "select count(distinct site_id) from LogHeader"), QStringLiteral("2"));
        // Eleven distinct record ids match the 6 + 5 data rows.
        QCOMPARE(testsupport::querySingle(db, "select count(distinct record_id) from LogData"), QStringLiteral("11"));
    }

    // A log is passed over only when the same log is stored: the same unit,
    // start date and time, number of lines and last line. A log that differs
    // in any of them is stored beside it.
    void onlyTheSameLogIsPassedOver_data()
    {
        QTest::addColumn<QByteArray>("again");
        QTest::addColumn<bool>("passedOver");
        // Only the unit, start, line count and last line decide the match, so a changed line in
        // between is still passed over. A line that fails to read also makes the file count as a
        // different log.
        QTest::newRow("the same file") << kLog << true;
        QTest::newRow("the same log with LF breaks") << QByteArray(kLog).replace("\r\n", "\n") << true;
        QTest::newRow("another unit") << QByteArray(kLog).replace("SN;", "SN2;") << false;
        QTest::newRow("another start time") << QByteArray(kLog).replace("14:30;P", "14:29;P") << false;
        QTest::newRow("another start day") << QByteArray(kLog).replace("24.05.2018;14:30", "23.05.2018;14:30") << false;
        QTest::newRow("one line more") << QByteArray(kLog).replace("25.05.2018;08:00;Ende", "24.05.2018;14:32;21C;19C\r\n25.05.2018;08:00;Ende") << false;
        QTest::newRow("another last line") << QByteArray(kLog).replace("08:00;Ende", "08:00;Abbruch") << false;
        QTest::newRow("another last time") << QByteArray(kLog).replace("08:00;Ende", "08:01;Ende") << false;
        QTest::newRow("another line between") << QByteArray(kLog).replace("20C;18C", "21C;18C") << true;
        QTest::newRow("a failing line") << QByteArray(kLog).replace("20C;18C", "20C;x") << false;
    }

    void onlyTheSameLogIsPassedOver()
    {
        QFETCH(QByteArray, again);
        QFETCH(bool, passedOver);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        const QString folder = dir.filePath("stick");
        QDir().mkpath(folder);
        writeFile(folder + "/a.csv", kLog);
        QCOMPARE(runOn(dm, core::import::importFolderOf(folder)).error, QString());
        writeFile(folder + "/a.csv", again);
        const Run second = runOn(dm, core::import::importFolderOf(folder));
        QCOMPARE(second.messages.contains("a.csv ist bereits importiert."), passedOver);
        // The file is passed over when it leaves one LogHeader row; stored beside the first, it
        // leaves two.
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("%1").arg(passedOver ? 1 : 2));
    }

    void nothingToImport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty folder") << "";
        QTest::newRow("only other names") << "txt";
        // A passed-over entry is a symbolic link outside Windows, and a file with the
        // not-content-indexed bit on Windows.
        QTest::newRow("only passed-over entries") << "passed-over";
        QTest::newRow("missing folder") << "missing";
    }
    void nothingToImport()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QString folder = logs.path() + "/";
        if (kind == "txt")
            writeFile(folder + "log.txt", kLog);
        if (kind == "passed-over") {
#ifdef Q_OS_WIN
            // An attribute beyond the nine lowest: not content-indexed.
            writeFile(folder + "log.csv", kLog);
            const QString path = QDir::toNativeSeparators(folder + "log.csv");
            QVERIFY(SetFileAttributesW(reinterpret_cast<const wchar_t *>(path.utf16()), FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
            // The test skips where the file system drops the bit, since the entry would then be
            // taken.
            if (!(platform::findEntries(path).value(0).attributes & platform::attr::NotContentIndexed))
                QSKIP("this file system keeps no not-content-indexed attribute (Wine keeps hidden and system only)");
#else
            writeFile(dir.filePath("target.txt"), kLog);
            QVERIFY(QFile::link(dir.filePath("target.txt"), folder + "log.csv"));
#endif
        }
        if (kind == "missing")
            folder += "missing/";
        core::data::TDM dm;
        dm.openDatabase(db);
        const Run run = runOn(dm, folder);
        // Each kind ends after the same two messages, without any serve call and without a stored
        // log.
        QCOMPARE(run.messages, (QStringList{"Aufzeichnungen werden gesucht...", "Keine Aufzeichnungen vorhanden!"}));
        QCOMPARE(run.served, 0);
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("0"));
    }

    void emptyFile()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        // An empty file is read and finished like any other file but stores no log.
        writeFile(logs.filePath("empty.csv"), QByteArray());
        core::data::TDM dm;
        dm.openDatabase(db);
        const Run run = runOn(dm, logs.path() + "/");
        QCOMPARE(run.messages, (QStringList{"Aufzeichnungen werden gesucht...", "Aufzeichnungen einlesen: empty.csv",
                                            "Einlesen empty.csv beendet.", "Import beendet."}));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("0"));
    }

    // The run starts from the shared table objects as they are: a LogHeader
    // row that another dialog left changed is saved when the first log is added.
    void pendingChangeIsSavedFirst()
    {
        QTemporaryDir dir;
        // The database starts with one stored log, s1, so the data module has a row to edit.
        const QString db = testsupport::LogDatabaseBuilder(dir).log("s1", "alt", 0).path();
        QTemporaryDir logs;
        writeFile(logs.filePath("a.csv"), kLog);
        core::data::TDM dm;
        dm.openDatabase(db);
        // The edit is left unposted. The run saves it before adding the first log, giving s1 its
        // new name and a second header row beside it.
        dm.dbHeader.edit();
        dm.dbHeader.setValue("site_name", "Baustelle Nord");
        const Run run = runOn(dm, logs.path() + "/");
        QCOMPARE(run.error, QString());
        QCOMPARE(testsupport::querySingle(db, "select site_name from LogHeader where site_id = 's1'"),
                 QStringLiteral("Baustelle Nord"));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("2"));
    }

    // A failure ends the run at once: no closing message, no "Import beendet.".
    void failureStopsTheRun_data()
    {
        QTest::addColumn<bool>("folderEntry");
        QTest::newRow("folder matching the mask") << true;
        QTest::newRow("broken file") << false;
    }
    void failureStopsTheRun()
    {
        QFETCH(bool, folderEntry);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        const QString folder = logs.path() + "/";
        // A folder named bad.csv passes the search, since the Directory bit lies within the rule,
        // and then fails when opened as a file.
        if (folderEntry)
            QVERIFY(QDir(folder).mkdir("bad.csv"));
        else
            writeFile(folder + "bad.csv", "SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;x\r\n25.05.2018;08:00;Ende");
        core::data::TDM dm;
        dm.openDatabase(db);
        const Run run = runOn(dm, folder);
        QCOMPARE(run.messages, (QStringList{"Aufzeichnungen werden gesucht...", "Aufzeichnungen einlesen: bad.csv"}));
        // One serve call happens before the first file fails, and the run then stops with no
        // further messages.
        QCOMPARE(run.served, 1);
#ifdef Q_OS_WIN
        // CreateFileW refuses to open a folder as a file.
        const QString folderReason = platform::systemMessage(ERROR_ACCESS_DENIED);
#else
        const QString folderReason = QStringLiteral("Is a directory");
#endif
        QCOMPARE(run.error, folderEntry
                                ? QStringLiteral("Die Datei „%1bad.csv“ lässt sich nicht öffnen. %2").arg(folder, folderReason)
                                : QStringLiteral("'x' is not a valid integer value for field ' Kesseltemperatur (°C)'"));
        // For the broken file, the row read from the Start line stays stored; the folder case
        // stores nothing.
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QString(folderEntry ? "0" : "1"));
    }
};

TARV_TEST_GUILESS_MAIN(TestImportRun)
#include "test_import_run.moc"
