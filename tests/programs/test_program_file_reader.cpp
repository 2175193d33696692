// Reading a unit's program file: encodings, key case, missing keys, groups beyond "Entries", damaged and hostile files.
#include "core/programs/program_file_reader.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// "name|days|sequence|end" per program, joined by " ; ", or "error: <text>".
QString summary(const QByteArray &bytes)
{
    // Missing days or end temperatures show as "-". A parse error becomes "error: " followed by
    // its text, so good and bad files compare through one column.
    try {
        QStringList programs;
        for (const core::programs::ProgramValues &p : core::programs::parseProgramFile(bytes))
            programs << QStringLiteral("%1|%2|%3|%4")
                            .arg(p.name, p.days ? QString::number(*p.days) : QStringLiteral("-"), p.sequence,
                                 p.endTemperature ? QString::number(*p.endTemperature) : QStringLiteral("-"));
        return programs.join(QStringLiteral(" ; "));
    } catch (const core::common::Error &e) {
        return QStringLiteral("error: ") + e.text();
    }
}

// Two programs laid out the way the export writes them. "Ä" shows whether each encoding is decoded
// correctly.
const QString kTwo = QStringLiteral("[ProgramMode]\r\nEntries=2\r\nLine1=Neues Aufheizprogramm\r\nDuration1=\r\nTemperatures1=\r\n"
                                    "EndTemp1=25\r\nLine2=Estrich Ä\r\nDuration2=5\r\nTemperatures2=20,25,30\r\nEndTemp2=20\r\n");
// Program 1 has neither days nor a sequence, only end temperature 25.
const QString kTwoRead = QStringLiteral("Neues Aufheizprogramm|-||25 ; Estrich Ä|5|20,25,30|20");

} // namespace

class TestProgramFileReader : public QObject {
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        // Without a byte-order mark the bytes are read in the ANSI code page, where C4 is "Ä".
        QTest::newRow("as the export writes it, ANSI code page") << QByteArray("[ProgramMode]\r\nEntries=2\r\nLine1=Neues Aufheizprogramm\r\n"
                                                                              "Duration1=\r\nTemperatures1=\r\nEndTemp1=25\r\nLine2=Estrich \xC4\r\n"
                                                                              "Duration2=5\r\nTemperatures2=20,25,30\r\nEndTemp2=20\r\n")
                                                                 << kTwoRead;
        QTest::newRow("UTF-16 LE with its mark") << testsupport::utf16WithMark(kTwo, true) << kTwoRead;
        QTest::newRow("UTF-16 BE with its mark") << testsupport::utf16WithMark(kTwo, false) << kTwoRead;
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + kTwo.toUtf8() << kTwoRead;
        // Section and key names match regardless of case. LF ends lines, blanks around "=" and
        // values are trimmed ("A " reads as "A"), and the last line needs no line end.
        QTest::newRow("keys and section in other case, LF ends, blanks around =")
            << QByteArray("[programMODE]\nENTRIES = 1\nline1 = A \nDURATION1=3\ntemperatures1= 20,30\nendtemp1=22")
            << "A|3|20,30|22";
        // Only keys inside [ProgramMode] count, lines starting with ";" are comments, and Entries
        // may follow the groups it counts.
        QTest::newRow("keys in any order, other sections and comments around")
            << QByteArray("[Other]\r\nLine1=Falsch\r\n; Kommentar\r\n[ProgramMode]\r\n;Line1=auskommentiert\r\nEndTemp1=25\r\n"
                          "Line1=B\r\nEntries=1\r\nTemperatures1=25\r\nDuration1=2\r\n[After]\r\nLine1=Auch falsch\r\n")
            << "B|2|25|25";
        // A repeated key keeps its first value.
        QTest::newRow("the first line of a key counts") << QByteArray("[ProgramMode]\nEntries=1\nLine1=Erst\nLine1=Zweit\n")
                                                        << "Erst|-||-";
        QTest::newRow("missing keys read as empty") << QByteArray("[ProgramMode]\nEntries=1\nLine1=Nur Name\n") << "Nur Name|-||-";
        // Entries decides how many groups are read; later groups are ignored.
        QTest::newRow("groups beyond Entries are left over from a longer list")
            << QByteArray("[ProgramMode]\nEntries=1\nLine1=A\nDuration1=1\nTemperatures1=20\nEndTemp1=20\n"
                          "Line2=Alt\nDuration2=9\nTemperatures2=30\nEndTemp2=30\n")
            << "A|1|20|20";
        QTest::newRow("no programs") << QByteArray("[ProgramMode]\r\nEntries=0\r\n") << "";
        QTest::newRow("a value holding = and ;") << QByteArray("[ProgramMode]\nEntries=1\nLine1=a=b;c\n") << "a=b;c|-||-";
        QTest::newRow("the slips of a technician are read as written")
            << QByteArray("[ProgramMode]\nEntries=1\nLine1=S\nDuration1=4\nTemperatures1=25,25,35 25\nEndTemp1=25\n")
            << "S|4|25,25,35 25|25";

        QTest::newRow("empty file") << QByteArray() << "error: Die Datei hat keinen Abschnitt [ProgramMode].";
        QTest::newRow("no section") << QByteArray("[Other]\nEntries=1\nLine1=A\n")
                                    << "error: Die Datei hat keinen Abschnitt [ProgramMode].";
        QTest::newRow("no Entries") << QByteArray("[ProgramMode]\nLine1=A\n")
                                    << "error: Der Abschnitt [ProgramMode] hat keinen Schlüssel Entries.";
        // Entries must be a whole number from 0 to 1000, and the message quotes the text as found.
        QTest::newRow("Entries not a number") << QByteArray("[ProgramMode]\nEntries=zwei\n")
                                              << "error: Entries „zwei“ ist keine Programmanzahl zwischen 0 und 1000.";
        QTest::newRow("negative Entries") << QByteArray("[ProgramMode]\nEntries=-1\n")
                                          << "error: Entries „-1“ ist keine Programmanzahl zwischen 0 und 1000.";
        QTest::newRow("Entries=1000000") << QByteArray("[ProgramMode]\nEntries=1000000\n")
                                         << "error: Entries „1000000“ ist keine Programmanzahl zwischen 0 und 1000.";
        QTest::newRow("Entries beyond the integer range") << QByteArray("[ProgramMode]\nEntries=99999999999999\n")
                                                          << "error: Entries „99999999999999“ ist keine Programmanzahl zwischen 0 und 1000.";
        // Entries=2 with keys only for program 1 fails on the second program.
        QTest::newRow("more Entries than groups") << QByteArray("[ProgramMode]\nEntries=2\nLine1=A\n")
                                                  << "error: Programm 2 von 2 fehlt in der Datei.";
        QTest::newRow("days not a number") << QByteArray("[ProgramMode]\nEntries=1\nLine1=A\nDuration1=f\xFCnf\n")
                                           << "error: Der Wert von Duration1 ist keine ganze Zahl: „fünf“.";
        // A day count past int range gets its own message naming the int range.
        QTest::newRow("days beyond the integer range") << QByteArray("[ProgramMode]\nEntries=1\nLine1=A\nDuration1=2147483648\n")
                                                       << "error: Der Wert von Duration1 liegt außerhalb des Zahlenbereichs "
                                                          "(-2147483648 bis 2147483647): „2147483648“.";
        QTest::newRow("end temperature not a number") << QByteArray("[ProgramMode]\nEntries=1\nLine1=A\nEndTemp1=2 5\n")
                                                      << "error: Der Wert von EndTemp1 ist keine ganze Zahl: „2 5“.";
        // 51 characters exceed the 50-character name limit by one.
        QTest::newRow("name longer than the field") << QByteArray("[ProgramMode]\nEntries=1\nLine1=") + QByteArray(51, 'x')
                                                    << "error: Der Wert von Line1 ist länger als 50 Zeichen.";
        // 501 characters exceed the 500-character sequence limit by one.
        QTest::newRow("sequence longer than the field")
            << QByteArray("[ProgramMode]\nEntries=1\nLine1=A\nTemperatures1=") + QByteArray(501, '2')
            << "error: Der Wert von Temperatures1 ist länger als 500 Zeichen.";
        // The size check rejects the file before any parsing.
        QTest::newRow("a 50 MB value") << QByteArray("[ProgramMode]\nEntries=1\nLine1=") + QByteArray(50 * 1024 * 1024, 'x')
                                       << "error: Die Datei ist größer als 4 MB und keine Programmdatei.";
        QTest::newRow("binary with zero bytes") << QByteArray("[ProgramMode]\nEntries=1\n") + QByteArray("\0\0\x01\x02", 4) + "Line1=A\n"
                                                << "error: Die Datei ist keine Textdatei.";
        // Bytes 1 + (i × 7919) mod 255 run from 1 to 255 and never reach zero. For example, i = 1
        // gives 1 + 14 = 15. So the noise passes the zero-byte check and fails only for lack of a
        // section.
        QByteArray noise;
        for (int i = 0; i < 4096; ++i)
            noise.append(char(1 + (i * 7919) % 255));
        QTest::newRow("binary without zero bytes") << noise << "error: Die Datei hat keinen Abschnitt [ProgramMode].";
        // Without its mark, UTF-16 LE text has a zero high byte in every ASCII character, so the
        // zero-byte check rejects it.
        QTest::newRow("UTF-16 without its mark reads as binary") << testsupport::utf16WithMark(kTwo, true).mid(2)
                                                                 << "error: Die Datei ist keine Textdatei.";
    }

    void parses()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QCOMPARE(summary(file), expected);
    }

    // Keys that cannot belong to a program cost nothing beyond reading them, however many there are.
    void manyOtherKeysStayWithinBounds()
    {
        // Fills the file with keys no program can use, including numbered Line keys outside the
        // count. The timing is only logged, never asserted.
        QByteArray file("[ProgramMode]\nEntries=1\nLine1=A\n");
        // Each round adds 29 bytes and stops before the size passes the limit minus 32. The file
        // therefore ends between 32 and 4 bytes below kLargestProgramFile, and left() keeps it
        // whole.
        while (file.size() < core::programs::kLargestProgramFile - 32)
            file += "Line0001=x\nFoo=y\nLine99999=z\n";
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(summary(file.left(core::programs::kLargestProgramFile)), QStringLiteral("A|-||-"));
        qInfo("a %lld-byte file of other keys read in %lld ms", qint64(core::programs::kLargestProgramFile), timer.elapsed());
    }

    // Error rows give the text that must directly follow the file's native path.
    void readsFromDisk_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");   // the program count, or the start of the error after the file name
        QTest::newRow("a file as the export writes it") << "good" << "2";
        QTest::newRow("a file larger than a program file can be") << "large" << ": Die Datei ist größer als 4 MB";
        QTest::newRow("no file") << "missing" << " kann nicht gelesen werden: ";
        QTest::newRow("a folder") << "folder" << " kann nicht gelesen werden: das ist keine Datei";
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << "pipe" << " kann nicht gelesen werden: das ist keine Datei";
#endif
    }

    void readsFromDisk()
    {
        QFETCH(QString, what);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TARVENIK.PRG"));
        if (what == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
#ifdef Q_OS_UNIX
        } else if (what == QLatin1String("pipe")) {
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
#endif
        } else if (what != QLatin1String("missing")) {
            // Writes the UTF-16 LE sample. For "large", resize() grows the file one byte past
            // kLargestProgramFile.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(testsupport::utf16WithMark(kTwo, true));
            if (what == QLatin1String("large"))
                QVERIFY(file.resize(core::programs::kLargestProgramFile + 1));
        }
        QString got;
        try {
            // Success is measured by the number of programs read, which is 2 for the sample.
            got = QString::number(core::programs::readProgramFile(path).size());
        } catch (const core::common::Error &e) {
            got = e.text();
            QVERIFY2(got.startsWith(QDir::toNativeSeparators(path) + expected), qPrintable(got));
            // Error rows end here, so the final comparison covers only the success row.
            return;
        }
        QCOMPARE(got, expected);
    }
};

TARV_TEST_GUILESS_MAIN(TestProgramFileReader)
#include "test_program_file_reader.moc"
