// tarvlog export: a log's lines and figures as an Excel workbook read back as a spreadsheet sees it, and as CSV byte for byte.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using testsupport::runTarvlog;

class TestTarvlogExport : public QObject {
    Q_OBJECT

private:
    // A file that cannot be opened reads as empty, so a missing target and an empty one compare
    // alike.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    // Built once in initTestCase and shared by every test of the class.
    QString m_db;

    // The facts read_workbook.py prints about a workbook, one per line.
    QStringList workbookFacts(const QString &file)
    {
        // Runs the test data's read_workbook.py; a timeout after 60 s or a non-zero exit gives a
        // single line with the reason, which a failing has() then prints.
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral(TARV_TEST_DATA "/tools/read_workbook.py"), file});
        if (!python.waitForFinished(60000))
            return {QStringLiteral("python3 did not finish")};
        const QString out = QString::fromUtf8(python.readAllStandardOutput());
        if (python.exitCode() != 0)
            return {QString::fromUtf8(python.readAllStandardError())};
        // SkipEmptyParts drops the empty piece after the final newline.
        return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        // Six lines: three messages (Start, a text with a semicolon and quotes, Ende) and three
        // with temperatures; the CSV test shows the first field goes to the setpoint column and
        // the second to the boiler column.
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .log("a", "Lindenweg 4", 1, {{"boiler_serial", "T-1"}, {"start_date", QDate(2026, 3, 1)}})
                   .lines("a", {"||Start|2026-03-01|08:00:00", "20|18||2026-03-01|08:30:00",
                                "||Störung; \"12\"|2026-03-01|09:00:00", "22|||2026-03-01|09:30:00",
                                "22|21||2026-03-02|00:00:00", "||Ende|2026-03-02|01:00:00"}, "a")
                   .path();
    }

    void theWorkbookHasTypedCellsAndAChart()
    {
        // Only the workbook needs python3; without it this test is skipped while the CSV test
        // still runs.
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is not installed");
        const QString target = m_dir.filePath(QStringLiteral("Lindenweg.xlsx"));
        // The target's suffix .xlsx picks the workbook format.
        const testsupport::ToolRun run = runTarvlog({"export", "a", target, "--db", m_db});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("6 Zeilen in „%1“ geschrieben.").arg(target));
        const QStringList facts = workbookFacts(target);
        // On a missing fact the message lists every fact the script printed.
        const auto has = [&](const QString &fact) {
            QVERIFY2(facts.contains(fact), qPrintable(fact + QStringLiteral(" not in:\n") + facts.join(QLatin1Char('\n'))));
        };
        has(QStringLiteral("sheets=Zeilen,Auswertung,Diagramm"));
        // Each fact reads "sheet cell=type|number format|value"; text cells are inline strings
        // with no format.
        has(QStringLiteral("xl/worksheets/sheet1.xml rows=7"));   // the titles and six lines
        has(QStringLiteral("xl/worksheets/sheet1.xml A1=inlineStr||Datum"));
        has(QStringLiteral("xl/worksheets/sheet1.xml E1=inlineStr||Kesseltemperatur (°C)"));
        // 01.03.2026 is Excel's day 46082; 08:00 a third of a day.
        has(QStringLiteral("xl/worksheets/sheet1.xml A2=n|dd.mm.yyyy|46082"));
        has(QStringLiteral("xl/worksheets/sheet1.xml B2=n|hh:mm:ss|0.333333"));
        has(QStringLiteral("xl/worksheets/sheet1.xml C2=inlineStr||Start"));
        // Row 3 is the second line: setpoint 20 and boiler 18 as plain numbers with format 0.
        has(QStringLiteral("xl/worksheets/sheet1.xml D3=n|0|20"));
        has(QStringLiteral("xl/worksheets/sheet1.xml E3=n|0|18"));
        // The date and time together: 46082 plus 8.5/24 (08:30) gives 46082.354167.
        has(QStringLiteral("xl/worksheets/sheet1.xml F3=n|dd.mm.yyyy hh:mm:ss|46082.354167"));
        // The second sheet, Auswertung, lists the figures with the start time as text.
        has(QStringLiteral("xl/worksheets/sheet2.xml A1=inlineStr||Angabe"));
        has(QStringLiteral("xl/worksheets/sheet2.xml A2=inlineStr||Start"));
        has(QStringLiteral("xl/worksheets/sheet2.xml B2=inlineStr||01.03.2026 08:00:00"));
        // One scatter chart with two series, both taking the date-time column F as x, with
        // setpoint D and boiler E as y over rows 2 to 7.
        has(QStringLiteral("chart xl/charts/chart1.xml kinds=scatterChart "
                           "refs=Zeilen!$F$2:$F$7;Zeilen!$D$2:$D$7;Zeilen!$F$2:$F$7;Zeilen!$E$2:$E$7"));
        // The target lies in m_dir itself, so the search below covers the folder where temporary
        // "*.~tarv-*" files could be left; hidden files are included.
        QCOMPARE(m_dir.path(), QFileInfo(target).absolutePath());
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*.~tarv-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // Runs without python3: the CSV is compared byte for byte.
    void theCsvIsSemicolonsWithBomAndCrlf()
    {
        const QString target = m_dir.filePath(QStringLiteral("Lindenweg.CSV"));
        const testsupport::ToolRun run = runTarvlog({"export", "a", target, "--db", m_db});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A UTF-8 byte order mark, semicolons and CR LF; the message with a semicolon is quoted
        // and its quotes doubled, and absent values stay empty fields.
        QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                            "Datum;Uhrzeit;Nachricht;Solltemperatur (°C);Kesseltemperatur (°C)\r\n"
                                            "01.03.2026;08:00:00;Start;;\r\n"
                                            "01.03.2026;08:30:00;;20;18\r\n"
                                            "01.03.2026;09:00:00;\"Störung; \"\"12\"\"\";;\r\n"
                                            "01.03.2026;09:30:00;;22;\r\n"
                                            "02.03.2026;00:00:00;;22;21\r\n"
                                            "02.03.2026;01:00:00;Ende;;\r\n"));
    }

    // Refused as every output refuses a target, and left as it was.
    void targetsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another suffix") << "Lindenweg.txt" << "weder auf .xlsx noch auf .csv";
        QTest::newRow("a folder") << "Ordner.xlsx" << "Ordner";
        // An empty reason also picks the unknown site "fehlt"; contains("") holds for any text, so
        // this row checks only the exit code and the target.
        QTest::newRow("no such log") << "Fehlt.csv" << "";
    }
    void targetsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString target = m_dir.filePath(name);
        // The folder rows make a directory under the target's name, so the target exists but
        // cannot be written as a file.
        if (name.startsWith(QStringLiteral("Ordner")))
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        const QString site = reason.isEmpty() ? QStringLiteral("fehlt") : QStringLiteral("a");
        const testsupport::ToolRun run = runTarvlog({"export", site, target, "--db", m_db});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        // After the refusal the target is either the folder made above or absent.
        QVERIFY(QFileInfo(target).isDir() || !QFileInfo::exists(target));
    }

    // A copy of the database named .csv is passed as both --db and target; the tool must refuse it
    // and leave its bytes as they were.
    void theOpenDatabaseIsNeverTheTarget()
    {
        // When m_db names no file, there is nothing to copy.
        if (!QFileInfo(m_db).isFile())
            QSKIP("a server database has no file");
        const QString copy = m_dir.filePath(QStringLiteral("Datenbank.csv"));
        QVERIFY(QFile::copy(m_db, copy));
        const QByteArray before = contents(copy);
        const testsupport::ToolRun run = runTarvlog({"export", "a", copy, "--db", copy});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("kann nicht geschrieben werden")), qPrintable(run.err));
        QCOMPARE(contents(copy), before);
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogExport)
#include "test_tarvlog_export.moc"
