// tarvlog's own texts, run as a separate process: usage, argument errors, reports and counts, all in German.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::runTarvlog;

class TestTarvlogMessages : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;
    QString m_programFile;

private slots:
    void initTestCase()
    {
        // The program "Süd" has 3 days but the two temperatures "20,95"; the export-programs row
        // expects a warning for both.
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .log("h1", "Alpha", 0)
                   .line("d1", "h1", {{"message", "Start"}})
                   .program("p1", "Süd", 3, "20,95", 0, 25)
                   .path();
        // A row without a key, as an older program left it: the table objects never write one.
        testsupport::execSql(testsupport::makeDatabase(m_dir, QStringLiteral("ohne-schluessel.db")),
                             QStringLiteral("INSERT INTO LogHeader (site_id, site_name) VALUES (NULL, 'Ohne');"));
        // The file holds one program, so "--take 2" lies beyond its range "1 bis 1".
        m_programFile = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        QFile file(m_programFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ProgramMode]\r\nEntries=1\r\nLine1=Eins\r\nDuration1=3\r\nTemperatures1=20,25\r\nEndTemp1=20\r\n");
    }

    // "DB", "PRG", "DIR" and "OUT" in the arguments stand for the test's
    // database, program file, folder and a file to be written; in the
    // expected text "%1" stands for that file.
    void messages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // An empty expected stdout.
        const QString none;
        // No command or an unknown one prints the usage with exit code 2; argument errors below
        // exit with 1.
        QTest::newRow("no command") << QStringList{} << 2 << none << "Aufruf: tarvlog --version";
        QTest::newRow("unknown command") << QStringList{"liste"} << 2 << none << "Aufruf: tarvlog --version";
        QTest::newRow("option without value") << QStringList{"list", "--db"} << 1 << none << "--db braucht einen Wert.";
        QTest::newRow("unexpected argument") << QStringList{"list", "mehr", "--db", "DB"} << 1 << none
                                             << "Unerwartetes Argument „mehr“.";
        QTest::newRow("unknown tab") << QStringList{"list", "--tab", "alle", "--db", "DB"} << 1 << none
                                     << "--tab nimmt all, new oder protocols.";
        QTest::newRow("show without site_id") << QStringList{"show", "--db", "DB"} << 1 << none << "show braucht eine SITE_ID.";
        QTest::newRow("show of an unknown log") << QStringList{"show", "h9", "--db", "DB"} << 1 << none
                                                << "Keine Aufzeichnung mit site_id „h9“.";
        QTest::newRow("pdf of an unknown log") << QStringList{"pdf", "h9", "OUT", "--db", "DB"} << 1 << none
                                               << "Keine Aufzeichnung mit site_id „h9“.";
        QTest::newRow("pdf usage") << QStringList{"pdf", "h1"} << 2 << none
                                   << "Aufruf: tarvlog pdf SITE_ID ZIEL.pdf [--short] [--db DATEI]";
        QTest::newRow("import without folder") << QStringList{"import", "--db", "DB"} << 1 << none
                                               << "import braucht einen ORDNER mit den Aufzeichnungen.";
        QTest::newRow("restore without backup") << QStringList{"restore", "--db", "DB"} << 1 << none
                                                << "restore braucht eine DATEI: die Sicherung, die an die Stelle der Datenbank tritt.";
        QTest::newRow("backup with an argument") << QStringList{"backup", "jetzt", "--db", "DB"} << 1 << none
                                                 << "Unerwartetes Argument „jetzt“.";
        QTest::newRow("create-db without target") << QStringList{"create-db"} << 1 << none
                                                  << "create-db braucht eine DATEI oder eine Adresse postgresql://…";
        QTest::newRow("build number") << QStringList{"check-update", "--build", "neu"} << 1 << none
                                      << "„neu“ ist keine gültige Build-Nummer.";
        QTest::newRow("copy-db usage") << QStringList{"copy-db", "DB"} << 2 << none << "Aufruf: tarvlog copy-db VON NACH";
        // The source holds only the row without a site_id: the log line gains "1 ohne site_id
        // nicht kopiert", and the settings of the two new databases are alike, 4 gleich.
        QTest::newRow("copy-db counts")
            << QStringList{"copy-db", "DIR/ohne-schluessel.db", "OUT"} << 0
            << "Aufzeichnungen: 0 kopiert, 0 übernommen (in der Quelle geändert), 0 gleich, 0 im Ziel geändert (bleibt), "
               "1 ohne site_id nicht kopiert\n"
               "Aufheizprogramme: 0 kopiert, 0 übernommen (in der Quelle geändert), 0 gleich, 0 im Ziel geändert (bleibt)\n"
               "Firmendaten: 0 kopiert, 0 übernommen (in der Quelle geändert), 4 gleich, 0 im Ziel geändert (bleibt)\n"
               "Beilagen der Aufzeichnungen (Programmkopie, Originaldatei, ausgegebene Protokolle, CM-Messungen, Bemerkungen, "
               "Gerätedaten): 0 kopiert, 0 übernommen (in der Quelle geändert), 0 gleich, 0 im Ziel geändert (bleibt)"
            << none;
        QTest::newRow("export usage") << QStringList{"export-programs", "--db", "DB"} << 2 << none
                                      << "Aufruf: tarvlog export-programs --to DATEI [--db DATEI]";
        // The export still succeeds with exit code 0 and writes its warning to stderr.
        QTest::newRow("export with a warning") << QStringList{"export-programs", "--to", "OUT", "--db", "DB"} << 0
                                               << "1 Programme in „%1“ geschrieben."
                                               << "Warnung: Programm 1 „Süd“: Temperatur 2 „95“ liegt nicht zwischen 5 und 90 °C. "
                                                  "3 Tage, aber 2 Temperaturen: je Tag gehört eine Temperatur dazu.";
        QTest::newRow("import-programs usage") << QStringList{"import-programs", "--db", "DB"} << 2 << none
                                               << "Aufruf: tarvlog import-programs DATEI [--take all|N,N...] [--db DATEI]";
        // This row passes no OUT, so no target file is involved.
        QTest::newRow("a pick beyond the file") << QStringList{"import-programs", "PRG", "--take", "2", "--db", "DB"} << 1
                                                << none << "--take: „2“ ist kein Programm der Datei (1 bis 1).";
    }

    void messages()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Every run writes into a database and a file of its own.
        const QString db = m_dir.filePath(QStringLiteral("lauf.db"));
        // Each row copies the shared database afresh, so one row's writes cannot reach the next.
        const QString target = m_dir.filePath(QStringLiteral("ziel.db"));
        QFile::remove(db);
        QFile::remove(target);
        QVERIFY(QFile::copy(m_db, db));
        // copy-db needs the target database to exist first.
        if (args.contains(QStringLiteral("copy-db")))
            testsupport::makeDatabase(m_dir, QStringLiteral("ziel.db"));
        for (QString &arg : args) {
            // DIR is replaced inside an argument, as in "DIR/ohne-schluessel.db"; DB, PRG and OUT
            // only as whole arguments.
            arg.replace(QStringLiteral("DIR"), m_dir.path());
            if (arg == QLatin1String("DB"))
                arg = db;
            else if (arg == QLatin1String("PRG"))
                arg = m_programFile;
            else if (arg == QLatin1String("OUT"))
                arg = target;
        }
        const testsupport::ToolRun run = runTarvlog(args);
        // Only an expected stdout holding "%1" gets the target's path.
        QCOMPARE(run.out, out.contains(QStringLiteral("%1")) ? out.arg(target) : out);
        // A usage goes on with one line per command; the first line is compared.
        QCOMPARE(run.err.section(QLatin1Char('\n'), 0, 0), err);
        QCOMPARE(run.code, code);
    }

    // The usage lists every command, each line in German terms.
    void usageListsEveryCommand()
    {
        // With no arguments the usage goes to stderr with exit code 2.
        const testsupport::ToolRun run = runTarvlog({});
        QCOMPARE(run.code, 2);
        const QStringList lines = run.err.split(QLatin1Char('\n'));
        // A command must be followed by a space or a newline, so "import-programs" does not count
        // as "import".
        for (const char *command : {"list", "import", "show", "export-programs", "programs", "import-programs", "pdf", "check-update",
                                    "backup", "restore", "repair", "copy-db", "create-db"})
            QVERIFY2(run.err.contains(QStringLiteral("tarvlog %1 ").arg(QLatin1String(command)))
                         || run.err.contains(QStringLiteral("tarvlog %1\n").arg(QLatin1String(command))),
                     command);
        // The first line is "Aufruf: …"; every later line is a command indented by eight spaces.
        for (const QString &line : lines.mid(1))
            QVERIFY2(line.startsWith(QStringLiteral("        tarvlog ")), qPrintable(line));
        // None of these English words may appear anywhere in the usage.
        for (const char *english : {"FILE", "FOLDER", "OUT.pdf", "FROM", "TO", "exit code"})
            QVERIFY2(!run.err.contains(QLatin1String(english)), english);
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogMessages)
#include "test_tarvlog_messages.moc"
