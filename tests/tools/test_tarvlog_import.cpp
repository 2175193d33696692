// tarvlog import and tarvlog show, run as the user runs them.
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::runTarvlog;

class TestTarvlogImport : public QObject {
    Q_OBJECT
private slots:
    // The file's first line "SN;…;P;Start" opens the log and gives its first line; the ü is
    // written as a single Latin-1 byte, and 401 expects it back as "Tür".
    void importAndShow()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QFile f(logs.filePath("a.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;\r\n24.05.2018;14:32;T\xFCr offen\r\n25.05.2018;08:00;Ende\r\n");
        f.close();

        const testsupport::ToolRun imported = runTarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.code, 0);
        // The import path is printed with native separators and a trailing separator.
        QCOMPARE(imported.lines, (QStringList{"Importpfad: " + QDir::toNativeSeparators(logs.path() + "/"), "Aufzeichnungen werden gesucht...",
                                            "Aufzeichnungen einlesen: a.csv", "Einlesen a.csv beendet.", "Import beendet."}));

        // The site_id is given out by the import, so it is read back instead of assumed.
        const QString site = testsupport::querySingle(db, "select site_id from LogHeader");
        const testsupport::ToolRun shown = runTarvlog({"show", site, "--db", db});
        QCOMPARE(shown.code, 0);
        // show prints date, time, message and the two value columns, tab separated; times gain
        // seconds, and the "20C" reading lands in the fourth field.
        QCOMPARE(shown.lines, (QStringList{"24.05.2018\t14:30:00\tStart\t\t", "24.05.2018\t14:31:00\t\t20\t",
                                         "24.05.2018\t14:32:00\tTür offen\t\t", "25.05.2018\t08:00:00\tEnde\t\t"}));
    }

    void importFailure()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QFile f(logs.filePath("b.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The second line has only a date and a time, so reading it fails.
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31\r\n25.05.2018;08:00;Ende\r\n");
        f.close();
        const testsupport::ToolRun r = runTarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(r.code, 1);
        // The report stops at the failing file: no "beendet" lines follow.
        QCOMPARE(r.lines, (QStringList{"Importpfad: " + QDir::toNativeSeparators(logs.path() + "/"), "Aufzeichnungen werden gesucht...",
                                     "Aufzeichnungen einlesen: b.csv"}));
        QCOMPARE(r.err, QStringLiteral("List index out of bounds (2)"));
        // The Start line read before the failure stays stored.
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QStringLiteral("1"));
    }

    // Two PCs import the same stick's file at the same moment: the check for
    // a stored log and the storing are one step, so one of them stores it and
    // the other passes it over. Repeated, as the two meet at another moment each time.
    void twoImportsAtOnceStoreTheLogOnce()
    {
        QTemporaryDir logs;
        QFile f(logs.filePath("a.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SN;24.05.2018;14:30;P;Start\r\n");
        // 300 minute lines from 15:00 on: i / 60 adds the hour and i % 60 the zero-padded minute,
        // e.g. i = 75 gives 16:15.
        for (int i = 0; i < 300; ++i)
            f.write(QStringLiteral("24.05.2018;%1:%2;20C;\r\n").arg(15 + i / 60).arg(i % 60, 2, 10, QLatin1Char('0')).toLatin1());
        f.close();
        // Each round uses a new database, so the two runs meet on an empty one each time.
        for (int round = 0; round < 8; ++round) {
            QTemporaryDir dir;
            const QString db = testsupport::makeDatabase(dir);
            const QStringList args{"import", logs.path(), "--db", db};
            const QList<testsupport::ToolRun> runs = testsupport::runTarvlogTogether({args, args});
            for (const testsupport::ToolRun &run : runs) {
                // Two programs backing up one file in the same second may collide; that is told and the import goes on.
                QVERIFY2(run.err.isEmpty() || run.err.startsWith(QStringLiteral("Die Sicherung der Datenbank ist fehlgeschlagen")),
                         qPrintable(run.err));
                QCOMPARE(run.code, 0);
            }
            // One header and 301 lines: the Start line plus the 300 readings.
            QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("1"));
            QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QStringLiteral("301"));
            // The bools add as 0 or 1: exactly one of the two runs reports the file as already
            // imported.
            QCOMPARE(runs.at(0).lines.contains("a.csv ist bereits importiert.") + runs.at(1).lines.contains("a.csv ist bereits importiert."), 1);
        }
    }

    // A file that fails part-way is stored up to its failure once; read
    // again, that part is passed over, and the files after it are read.
    void aFileThatFailedIsNotStoredAgain()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QFile f(logs.filePath("b.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31\r\n25.05.2018;08:00;Ende\r\n");
        f.close();
        // The first import sees only b.csv, fails on it and stores its Start line.
        QCOMPARE(runTarvlog({"import", logs.path(), "--db", db}).code, 1);
        QFile c(logs.filePath("c.csv"));
        QVERIFY(c.open(QIODevice::WriteOnly));
        // c.csv appears only after the failed run, so only the second run can read it.
        c.write("SN2;26.05.2018;14:30;P;Start\r\n26.05.2018;14:31;Ende\r\n");
        c.close();
        const testsupport::ToolRun again = runTarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(again.err, QString());
        QCOMPARE(again.code, 0);
        QVERIFY(again.lines.contains("b.csv ist bereits importiert."));
        // Two logs and three lines: b's single stored line plus c's two, so b's part was not
        // stored again.
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("2"));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QStringLiteral("3"));
    }

    void showUnknownLog()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // The whole text is taken as one site_id: nothing is listed and the error quotes it
        // unchanged.
        const testsupport::ToolRun r = runTarvlog({"show", "x' or '1'='1", "--db", db});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lines, QStringList());
        QCOMPARE(r.err, QStringLiteral("Keine Aufzeichnung mit site_id „x' or '1'='1“."));
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogImport)
#include "test_tarvlog_import.moc"
