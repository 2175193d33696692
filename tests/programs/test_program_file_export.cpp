// The device program file written from the Programs table, over real files.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/programs/program_file_export.h"
#include "platform/replacement_file.h"
#include "platform/system_message.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTest>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// A file that cannot be opened reads as an empty array, so a missing file compares like an empty
// one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates any existing file. If the open fails, QVERIFY records the failure and returns only
// from this helper.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Writes the mark FF FE, then each UTF-16 code unit low byte first. For example, "Ω" (U+03A9)
// becomes A9 03, and characters beyond the basic plane come out as their two surrogate units.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

using Fill = std::function<void(testsupport::LogDatabaseBuilder &)>;

// n programs named P1..Pn with days n, sequence "20,25" and end temperature 20.
Fill programs(int count)
{
    // Program n gets id "idn", name "Pn" and n days. That is why an export of programs(5) carries
    // Duration3=3, for example.
    return [count](testsupport::LogDatabaseBuilder &db) {
        for (int n = 1; n <= count; ++n)
            db.program(QStringLiteral("id%1").arg(n), QStringLiteral("P%1").arg(n), n, "20,25", QVariant(), 20);
    };
}

// A device program file of about 720 KB whose last section belongs to someone
// else and ends in a serial number that a cut file would lose.
QByteArray largeDeviceFile()
{
    // Appends display lines until the text reaches 720 × 1024 = 737280 bytes. The [Kunde] section
    // is added after the loop, so the serial-number line always comes last, where a cut-off write
    // would lose it first.
    QByteArray bytes = "[ProgramMode]\r\nEntries=2\r\nLine1=Alt1\r\nLine2=Alt2\r\n\r\n[Anzeige]\r\n";
    for (int n = 0; bytes.size() < 720 * 1024; ++n)
        bytes += QStringLiteral("Zeile%1=Text der Anzeige %1\r\n").arg(n).toLatin1();
    return bytes + "[Kunde]\r\nName=Heizdienst\r\nSeriennummer=AB-123456\r\n";
}

#ifdef Q_OS_UNIX
// A drive with room for `bytes` more bytes per file, as far as this process
// sees it: writes beyond fail with EFBIG, as they would with ENOSPC.
class FullDrive {
public:
    // Lowers only the soft RLIMIT_FSIZE and keeps the hard limit from the saved value. Ignoring
    // SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process.
    explicit FullDrive(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the previous limit and signal handler, so later writes in the same process are not
    // cut.
    ~FullDrive()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // The limits in force before the constructor, put back by the destructor.
    rlimit m_old{};
    // The SIGXFSZ handler returned by std::signal, put back by the destructor.
    void (*m_oldHandler)(int) = nullptr;
};
#endif

} // namespace

// Exports from a data module over a real SQLite file into a temporary folder. init() gives each
// test a fresh database and removes any program file left by the previous test.
class TestProgramFileExport : public QObject {
    Q_OBJECT

private:
    // One folder for all tests of this object. Files in it outlive single tests unless init()
    // removes them.
    QTemporaryDir m_dir;
    QString m_db;
    QString m_file;
    // Created by openWith() and reset in init() before the database file is removed, so no data
    // module from the previous test is left holding that file.
    std::unique_ptr<core::data::TDM> m_dm;

    // The builder writes rows in its own scope and is destroyed before the data module opens the
    // database. An empty Fill leaves the table exactly as makeDatabase made it.
    void openWith(const Fill &fill)
    {
        if (fill) {
            testsupport::LogDatabaseBuilder db(m_db);
            fill(db);
        }
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->openDatabase(m_db);
    }

private slots:
    void init()
    {
        m_dm.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_db = testsupport::makeDatabase(m_dir);
        m_file = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        QFile::remove(m_file);
    }

    // Null days and sequence are written as empty values, and keys follow in the order Line,
    // Duration, Temperatures, EndTemp with CR LF line ends. The fifth program() argument of row
    // "b" does not appear in the file.
    void newFileAsTheUnitExpectsIt()
    {
        openWith([](testsupport::LogDatabaseBuilder &db) {
            db.program("a", "Neues Aufheizprogramm", QVariant(), QVariant(), QVariant(), 25)
                .program("b", "Estrich A", 5, "20,25,30", 1, 20);
        });
        core::programs::exportPrograms(*m_dm, m_file);
        QCOMPARE(readFile(m_file), QByteArray("[ProgramMode]\r\n"
                                              "Entries=2\r\n"
                                              "Line1=Neues Aufheizprogramm\r\n"
                                              "Duration1=\r\n"
                                              "Temperatures1=\r\n"
                                              "EndTemp1=25\r\n"
                                              "Line2=Estrich A\r\n"
                                              "Duration2=5\r\n"
                                              "Temperatures2=20,25,30\r\n"
                                              "EndTemp2=20\r\n"));
        // After the export, the table's current row is the last one: index 1 of two.
        QCOMPARE(m_dm->dbPrograms.currentIndex(), 1);
    }

    // Values are written as stored and are not checked, so -5 days, an empty sequence item and an
    // end temperature of 0 all appear. "ü" becomes the single byte FC of the ANSI code page. Line
    // breaks are dropped from values, so "Zwei\r\nZeilen" becomes "ZweiZeilen" and "20,\n25"
    // becomes "20,25".
    void valuesAsStoredAndInTheFileCodePage()
    {
        openWith([](testsupport::LogDatabaseBuilder &db) {
            db.program("a", "Süd=Nord; Halle 3", -5, "20,,30", QVariant(), -12)
                .program("b", "Zwei\r\nZeilen", 1, "20,\n25", QVariant(), 0);
        });
        core::programs::exportPrograms(*m_dm, m_file);
        QCOMPARE(readFile(m_file), QByteArray("[ProgramMode]\r\nEntries=2\r\n"
                                              "Line1=S\xFC" "d=Nord; Halle 3\r\nDuration1=-5\r\nTemperatures1=20,,30\r\nEndTemp1=-12\r\n"
                                              "Line2=ZweiZeilen\r\nDuration2=1\r\nTemperatures2=20,25\r\nEndTemp2=0\r\n"));
    }

    // The section is found regardless of case and keeps its spelling "[programmode]", as does the
    // lowercase "entries" key. The Entries key in [Anzeige], the leading comment and [Service]
    // stay untouched. Groups 6 to 8, beyond the new count of 5, are kept as they were.
    void existingFileUpdatedInPlace()
    {
        QByteArray old = "; Kesselprogramme\r\n[Anzeige]\r\nEntries=99\r\n\r\n[programmode]\r\nentries=8\r\n";
        for (int n = 1; n <= 8; ++n)
            old += QStringLiteral("Line%1=Alt%1\r\nDuration%1=9\r\nTemperatures%1=30\r\nEndTemp%1=30\r\n").arg(n).toLatin1();
        old += "\r\n[Service]\r\nCode=4711\r\n";
        writeFile(m_file, old);
        openWith(programs(5));

        core::programs::exportPrograms(*m_dm, m_file);

        QByteArray expected = "; Kesselprogramme\r\n[Anzeige]\r\nEntries=99\r\n\r\n[programmode]\r\nentries=5\r\n";
        for (int n = 1; n <= 5; ++n)
            expected += QStringLiteral("Line%1=P%1\r\nDuration%1=%1\r\nTemperatures%1=20,25\r\nEndTemp%1=20\r\n").arg(n).toLatin1();
        for (int n = 6; n <= 8; ++n)
            expected += QStringLiteral("Line%1=Alt%1\r\nDuration%1=9\r\nTemperatures%1=30\r\nEndTemp%1=30\r\n").arg(n).toLatin1();
        expected += "\r\n[Service]\r\nCode=4711\r\n";
        QCOMPARE(readFile(m_file), expected);
    }

    // With no rows, only the section header and Entries=0 are written, and the table has no
    // current row (index -1).
    void emptyTableWritesOnlyEntries()
    {
        openWith({});
        core::programs::exportPrograms(*m_dm, m_file);
        QCOMPARE(readFile(m_file), QByteArray("[ProgramMode]\r\nEntries=0\r\n"));
        QCOMPARE(m_dm->dbPrograms.currentIndex(), -1);
    }

    // Exporting twice without changes gives identical bytes. The three programs give exactly three
    // "Line" keys, so the second run added none.
    void twoExportsGiveTheSameBytes()
    {
        openWith(programs(3));
        core::programs::exportPrograms(*m_dm, m_file);
        const QByteArray first = readFile(m_file);
        core::programs::exportPrograms(*m_dm, m_file);
        QCOMPARE(readFile(m_file), first);
        QCOMPARE(first.count("Line"), 3);
    }

    // A file that begins with the UTF-16 LE mark is written back in UTF-16 LE. The comment with
    // "Ω" outside the ANSI code page survives, and so does the new name.
    void utf16FileStaysUtf16()
    {
        writeFile(m_file, utf16le(QStringLiteral("; Gerät Ω\r\n[ProgramMode]\r\nEntries=1\r\nLine1=Alt\r\n")));
        openWith([](testsupport::LogDatabaseBuilder &db) { db.program("a", "Süd Ω", 3, "20,25", QVariant(), 25); });
        core::programs::exportPrograms(*m_dm, m_file);
        QCOMPARE(readFile(m_file), utf16le(QStringLiteral("; Gerät Ω\r\n[ProgramMode]\r\nEntries=1\r\nLine1=Süd Ω\r\n"
                                                          "Duration1=3\r\nTemperatures1=20,25\r\nEndTemp1=25\r\n")));
    }

    // A new row with a name is saved and exported as the second program. A new row nobody touched
    // is dropped, so only the first program remains.
    void pendingChangeIsSavedFirst_data()
    {
        QTest::addColumn<bool>("setName");
        QTest::addColumn<int>("entries");
        QTest::newRow("new row with a name is saved and counted") << true << 2;
        QTest::newRow("untouched new row is dropped") << false << 1;
    }

    // append() leaves a pending new row. The export must settle it first, as the row count in the
    // database and the table's Browse state both show.
    void pendingChangeIsSavedFirst()
    {
        QFETCH(bool, setName);
        QFETCH(int, entries);
        openWith(programs(1));
        m_dm->dbPrograms.append();
        if (setName)
            m_dm->dbPrograms.setValue(QStringLiteral("program_name"), QStringLiteral("Neu"));
        core::programs::exportPrograms(*m_dm, m_file);
        QVERIFY(readFile(m_file).contains(QStringLiteral("Entries=%1\r\n").arg(entries).toLatin1()));
        QCOMPARE(readFile(m_file).contains("Line2=Neu\r\n"), setName);
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM Programs")), QString::number(entries));
        QCOMPARE(m_dm->dbPrograms.state(), core::data::TableObject::State::Browse);
    }

    // The folder "no-drive" does not exist, so the file cannot be created. The error must name the
    // native path and add a non-empty reason after ". ".
    void refusedWriteStopsTheExport()
    {
        openWith(programs(2));
        const QString target = m_dir.filePath(QStringLiteral("no-drive/TARVENIK.PRG"));
        try {
            core::programs::exportPrograms(*m_dm, target);
            QFAIL("the export did not fail");
        } catch (const core::common::Error &e) {
            const QString named = QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(target) + QStringLiteral(". ");
            QVERIFY2(e.text().startsWith(named) && e.text().size() > named.size(), qPrintable(e.text()));
        }
    }

    // The file on a full drive is either the old one or the complete new one.
    void fullDriveLeavesTheOldFile_data()
    {
        // -2 means one byte less than the complete new file, found at run time.
        QTest::addColumn<int>("room"); // bytes that fit; -1: the whole new file fits
        QTest::newRow("nothing fits") << 0;
        QTest::newRow("one block fits") << 4096;
        QTest::newRow("half fits") << 360 * 1024;
        QTest::newRow("all but the last byte fits") << -2;
        QTest::newRow("everything fits") << -1;
    }

    // First exports over a copy of the old file in a spare folder without any limit, to learn the
    // complete new bytes. Then it exports over the same old bytes in m_dir under the simulated
    // limit.
    void fullDriveLeavesTheOldFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("the full drive is simulated through the file size limit of POSIX");
#else
        QFETCH(int, room);
        openWith(programs(5));
        const QByteArray old = largeDeviceFile();
        QTemporaryDir spare;
        const QString spareFile = spare.filePath(QStringLiteral("TARVENIK.PRG"));
        writeFile(spareFile, old);
        core::programs::exportPrograms(*m_dm, spareFile);
        const QByteArray complete = readFile(spareFile);
        QVERIFY(complete.endsWith("Seriennummer=AB-123456\r\n"));
        QVERIFY(complete.contains("Line5=P5\r\n"));

        writeFile(m_file, old);
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        // -1 allows exactly the complete size, -2 allows one byte less, and any other value is
        // taken as bytes. For example, "half fits" allows 368640 bytes.
        const rlim_t limit = room == -1 ? complete.size() : room == -2 ? complete.size() - 1 : room;
        bool failed = false;
        {
            FullDrive drive(limit);
            try {
                core::programs::exportPrograms(*m_dm, m_file);
            } catch (const core::common::Error &e) {
                failed = true;
                // The message names the file and the drive's own reason.
                QCOMPARE(e.text(), QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(m_file)
                                       + QStringLiteral(". ") + platform::systemMessage(EFBIG));
            }
        }
        // Only a limit that fits the whole file lets the export succeed. Even a single missing
        // byte must make it fail.
        QCOMPARE(failed, room != -1);
        QCOMPARE(readFile(m_file), failed ? old : complete);
        // The folder listing is taken after the old file is written, so any temporary file left
        // behind by the failed export would show up as a difference.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
#endif
    }

    // Only a regular file is written: a pipe in the file's place is refused at once.
    void pipeInTheFilesPlaceIsRefused()
    {
#ifndef Q_OS_UNIX
        QSKIP("named pipes in the file system are a POSIX thing");
#else
        // Runs the export in a separate tarvlog process after releasing this process's data
        // module. If opening the pipe blocks, only the child waits, and it is killed after 10
        // seconds.
        openWith(programs(2));
        m_dm.reset();
        QVERIFY(mkfifo(QFile::encodeName(m_file).constData(), 0644) == 0);
        QProcess tarvlog;
        tarvlog.start(QStringLiteral(TARVLOG_PATH), {QStringLiteral("export-programs"), QStringLiteral("--to"), m_file,
                                                     QStringLiteral("--db"), m_db});
        const bool ended = tarvlog.waitForFinished(10000);
        if (!ended)
            tarvlog.kill();
        QVERIFY2(ended, "the export waits on the pipe");
        // Exit code 1 and the message on standard error show that the export stopped on the pipe
        // rather than writing to it.
        QCOMPARE(tarvlog.exitCode(), 1);
        const QByteArray said = tarvlog.readAllStandardError();
        QVERIFY2(said.contains("Unable to write to " + QFile::encodeName(m_file) + ". Das Ziel ist ein Gerät oder eine Pipe, keine Datei."),
                 said.constData());
        // The pipe is still in place and has not been replaced by a regular file.
        QVERIFY(QFileInfo(m_file).isFile() == false && QFileInfo::exists(m_file));
        // QDir::System is needed to list the pipe. No temporary file may remain beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::System), (QStringList{QStringLiteral("TARVENIK.PRG"), QStringLiteral("TarvLogs.db")}));
#endif
    }

    // A killed export or a pulled stick leaves a temporary file of ours beside
    // the program file; the next export to the folder takes them away, and
    // only them: not another program's files, not those of a writer at work.
    void leftoversOfInterruptedExportsAreRemoved()
    {
        // The two orphans follow the pattern of the program file name followed by ".~tarv-" and
        // six characters. The ".bak" file and the leftover belonging to another file name must
        // survive.
        openWith(programs(2));
        const QStringList orphans{QStringLiteral("TARVENIK.PRG.~tarv-7DFg34"), QStringLiteral("TARVENIK.PRG.~tarv-a1b2c3")};
        for (const QString &orphan : orphans)
            writeFile(m_dir.filePath(orphan), QByteArray(64 * 1024, 'x'));
        const QStringList others{QStringLiteral("TARVENIK.PRG.bak"), QStringLiteral("ANDERE.PRG.~tarv-a1b2c3")};
        for (const QString &other : others)
            writeFile(m_dir.filePath(other), "fremd");
        // A ReplacementFile kept open stands for a writer at work. Its temporary name carries the
        // same prefix, and it must not be removed.
        platform::ReplacementFile atWork(m_file);
        QString reason;
        QVERIFY2(atWork.open(reason), qPrintable(reason));
        const QString atWorkName = QFileInfo(atWork.temporaryName()).fileName();
        QVERIFY2(atWorkName.startsWith(QStringLiteral("TARVENIK.PRG.~tarv-")), qPrintable(atWorkName));

        core::programs::exportPrograms(*m_dm, m_file);

        QStringList expected = others + QStringList{QStringLiteral("TARVENIK.PRG"), QStringLiteral("TarvLogs.db"), atWorkName};
        expected.sort();
        // Hidden and System are included so that no leftover escapes the listing.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
        QVERIFY(readFile(m_file).contains("Entries=2\r\n"));
        // Removes the writer's temporary file, which was open for the whole test.
        atWork.discard();
    }

    // Picking a subfolder still puts the file into the root of that folder's volume.
    void fileGoesToTheRootOfThePickedVolume()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Daten/Kessel")));
        const QString picked = m_dir.filePath(QStringLiteral("Daten/Kessel"));
        const QString file = core::programs::deviceProgramFileName(picked);
#ifdef Q_OS_WIN
        // On Windows, the drive letter of the picked path followed by ":\TARVENIK.PRG".
        QCOMPARE(file, picked.left(1) + QStringLiteral(":\\TARVENIK.PRG"));
#else
        // rootPath() may lack a trailing slash, for example "/mnt/stick", so one is added; "/"
        // stays "/".
        QString root = QStorageInfo(m_dir.path()).rootPath();
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        QCOMPARE(file, root + QStringLiteral("TARVENIK.PRG"));
#endif
        // Picking the volume's folder itself gives the same file name.
        QCOMPARE(core::programs::deviceProgramFileName(m_dir.path()), file);
    }
};

TARV_TEST_GUILESS_MAIN(TestProgramFileExport)
#include "test_program_file_export.moc"
