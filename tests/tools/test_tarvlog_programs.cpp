// tarvlog programs and import-programs, run as a script runs them: findings, exit codes, the stick's programs taken in.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QTest>

using testsupport::runTarvlog;

// Each test function works on a fresh database in one temporary folder shared by the whole object.
class TestTarvlogPrograms : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    // This runs before every test function and every data row. It deletes the previous database
    // file before a new one is made, so programs stored by one row do not reach the next.
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_db = testsupport::makeDatabase(m_dir);
    }

    void programsWithTheirFindings_data()
    {
        QTest::addColumn<QStringList>("stored");   // "name|days|sequence|status|end temperature", empty: no value
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no programs") << QStringList() << 0 << QStringList();
        // The spaces in "20, 25,30" are accepted; a plausible program lists "ok" and the run exits
        // 0.
        QTest::newRow("plausible") << QStringList{"Estrich A|3|20, 25,30|1|20"} << 0
                                   << QStringList{"1\tEstrich A\t3\t3\tgesperrt\tok"};
        // Any program with a finding makes the run exit 1 while every program is still listed. A
        // single program can carry more than one finding, joined on one line.
        QTest::newRow("the two slips")
            << QStringList{"Estrich A|3|20,25,30||20", "B|5|25,30,50,4035,25|0|25", "C|3|25,25,35 25||"}
            << 1
            << QStringList{"1\tEstrich A\t3\t3\tfrei\tok",
                           "2\tB\t5\t5\tfrei\tTemperatur 4 „4035“ liegt nicht zwischen 5 und 90 °C.",
                           "3\tC\t3\t3\tfrei\tTemperatur 3 „35 25“ ist keine ganze Zahl. Die Temperatur nach Programmende fehlt."};
    }

    void programsWithTheirFindings()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, code);
        QFETCH(QStringList, lines);
        testsupport::LogDatabaseBuilder db(m_db);
        // An empty part becomes a null QVariant so the column stays empty; anything else is stored
        // as an int.
        const auto number = [](const QString &part) { return part.isEmpty() ? QVariant() : QVariant(part.toInt()); };
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const QStringList parts = stored.at(i).split(QLatin1Char('|'));
            db.program(QStringLiteral("p%1").arg(i + 1), parts.at(0), number(parts.at(1)), parts.at(2), number(parts.at(3)),
                       number(parts.at(4)));
        }
        const testsupport::ToolRun run = runTarvlog({QStringLiteral("programs"), QStringLiteral("--db"), m_db});
        QCOMPARE(run.code, code);
        QCOMPARE(run.lines, lines);
        QCOMPARE(run.err, QString());
    }

    void exportWarnsButWrites()
    {
        // The stored temperature 4035 lies outside 5 to 90 °C.
        testsupport::LogDatabaseBuilder(m_db).program("p1", "B", 2, "25,4035", 0, 25);
        const QString target = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        const testsupport::ToolRun run =
            runTarvlog({QStringLiteral("export-programs"), QStringLiteral("--to"), target, QStringLiteral("--db"), m_db});
        // The export still succeeds, with the finding on stderr as a warning.
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QStringLiteral("Warnung: Programm 1 „B“: Temperatur 2 „4035“ liegt nicht zwischen 5 und 90 °C."));
        QVERIFY(QFile::exists(target));
    }

    void importProgramsFromAFile()
    {
        testsupport::LogDatabaseBuilder(m_db).program("p1", "Eins", 3, "20,25,30", 1, 20);
        const QString file = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The file holds three entries: one equal to the stored program, one with the same name
        // but other values, and one with a new name. Lines end in CRLF.
        out.write("[ProgramMode]\r\nEntries=3\r\nLine1=Eins\r\nDuration1=3\r\nTemperatures1=20,25,30\r\nEndTemp1=20\r\n"
                  "Line2=Eins\r\nDuration2=2\r\nTemperatures2=20,30\r\nEndTemp2=20\r\n"
                  "Line3=Neu\r\nDuration3=1\r\nTemperatures3=20\r\nEndTemp3=20\r\n");
        out.close();
        const QStringList listed{"1\tEins\t3\t3\tgleich\tok", "2\tEins\t2\t2\tabweichend\tok", "3\tNeu\t1\t1\tneu\tok"};

        const testsupport::ToolRun look = runTarvlog({QStringLiteral("import-programs"), file, QStringLiteral("--db"), m_db});
        QCOMPARE(look.code, 0);
        QCOMPARE(look.lines, listed);
        // Without --take, the programs are only listed and the database keeps its single program.
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("1"));

        const testsupport::ToolRun wrongPick = runTarvlog(
            {QStringLiteral("import-programs"), file, QStringLiteral("--take"), QStringLiteral("3,4"), QStringLiteral("--db"), m_db});
        // --take 3,4 names a program the file does not have, so the whole choice is refused and
        // program 3 is not taken either.
        QCOMPARE(wrongPick.code, 1);
        QCOMPARE(wrongPick.err, QStringLiteral("--take: „4“ ist kein Programm der Datei (1 bis 3)."));
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("1"));

        const testsupport::ToolRun take = runTarvlog(
            {QStringLiteral("import-programs"), file, QStringLiteral("--take"), QStringLiteral("all"), QStringLiteral("--db"), m_db});
        QCOMPARE(take.code, 0);
        // All three are chosen, but the one equal to the stored program is not added again. The
        // two others follow it in file order.
        QCOMPARE(take.lines.last(), QStringLiteral("2 von 3 gewählten Programmen übernommen."));
        QCOMPARE(testsupport::queryColumn(m_db, QStringLiteral("SELECT program_name||days FROM Programs ORDER BY rowid")).join(QLatin1Char(',')),
                 QStringLiteral("Eins3,Eins2,Neu1"));

        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // An Entries count above 1000 is refused before any program is read, and the three stored
        // programs stay.
        out.write("[ProgramMode]\r\nEntries=1000000\r\n");
        out.close();
        const testsupport::ToolRun hostile = runTarvlog({QStringLiteral("import-programs"), file, QStringLiteral("--take"),
                                                         QStringLiteral("all"), QStringLiteral("--db"), m_db});
        QCOMPARE(hostile.code, 1);
        QVERIFY2(hostile.err.endsWith(QStringLiteral("Entries „1000000“ ist keine Programmanzahl zwischen 0 und 1000.")),
                 qPrintable(hostile.err));
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("3"));
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogPrograms)
#include "test_tarvlog_programs.moc"
