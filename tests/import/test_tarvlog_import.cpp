// tarvlog import and tarvlog show, run as the user runs them.
#include "tests/common/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::runTarvlog;

// Each test runs the tarvlog tool through runTarvlog and checks its exit code, its output lines
// and its error text.
class TestTarvlogImport : public QObject {
    Q_OBJECT
private slots:
    void importAndShow()
    {
        QTemporaryDir dir;
        // Each test gets its own new database inside its own temporary folder.
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QFile f(logs.filePath("a.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first line carries the header fields before its entry; "\xFC" is a 1252 byte that
        // must come back as ü in the shown text.
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;\r\n24.05.2018;14:32;T\xFCr offen\r\n25.05.2018;08:00;Ende\r\n");
        f.close();

        const testsupport::ToolRun imported = runTarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.code, 0);
        // Progress messages in German, with the import path in native separators and a trailing
        // separator.
        QCOMPARE(imported.lines, (QStringList{"Importpfad: " + QDir::toNativeSeparators(logs.path() + "/"), "Aufzeichnungen werden gesucht...",
                                            "Aufzeichnungen einlesen: a.csv", "Einlesen a.csv beendet.", "Import beendet."}));

        // The import leaves one LogHeader row, whose site_id picks the log to show.
        const QString site = testsupport::querySingle(db, "select site_id from LogHeader");
        const testsupport::ToolRun shown = runTarvlog({"show", site, "--db", db});
        QCOMPARE(shown.code, 0);
        // Each entry is shown as date, time with seconds, text, a value column and an empty last
        // column; "20C" comes out as 20 in the value column, and the header line's "Start" is the
        // first entry.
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
        // The second line has only a date and a time, with no third field.
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31\r\n25.05.2018;08:00;Ende\r\n");
        f.close();
        const testsupport::ToolRun r = runTarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(r.code, 1);
        // Output stops after the "einlesen" line: neither end message is printed.
        QCOMPARE(r.lines, (QStringList{"Importpfad: " + QDir::toNativeSeparators(logs.path() + "/"), "Aufzeichnungen werden gesucht...",
                                     "Aufzeichnungen einlesen: b.csv"}));
        // The error names index 2, the third field that the short line lacks.
        QCOMPARE(r.err, QStringLiteral("List index out of bounds (2)"));
        // The entry read before the short line stays stored.
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QStringLiteral("1"));
    }

    void showUnknownLog()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // The quotes are taken as part of the site_id: nothing matches, and the error repeats the
        // value verbatim.
        const testsupport::ToolRun r = runTarvlog({"show", "x' or '1'='1", "--db", db});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.lines, QStringList());
        QCOMPARE(r.err, QStringLiteral("Keine Aufzeichnung mit site_id „x' or '1'='1“."));
    }
};

QTEST_GUILESS_MAIN(TestTarvlogImport)
#include "test_tarvlog_import.moc"
