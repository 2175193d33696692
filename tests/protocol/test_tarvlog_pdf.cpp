// tarvlog pdf, run as the user runs it: the protocol of a stored log with the company texts from the database.
#include "tests/common/test_support.h"
#include "tests/protocol/poppler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace {

using poppler::pageText;
using testsupport::runTarvlog;

} // namespace

// Each slot runs tarvlog as a separate process through runTarvlog and judges it by the returned
// exit code, standard output and error text, and, where a PDF is written, by the text of its
// pages.
class TestTarvlogPdf : public QObject {
    Q_OBJECT
private slots:
    void protocolOfAStoredLog();
    void shortProtocolOfAStoredLog();
    void refusesWhatItMustNotTouch_data();
    void refusesWhatItMustNotTouch();
};

void TestTarvlogPdf::protocolOfAStoredLog()
{
    // The page checks below read the PDF through pageText, so a machine without the pdftotext tool
    // named in the message skips the test instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString db = testsupport::makeDatabase(dir);
    // The company name set in Settings is expected on the cover. A second log, b2, sits in the
    // same database, so the run has to pick a1 by its id.
    QString sql = QStringLiteral(
        "update Settings set settings_value='Heizdienst Muster GmbH' where setting_id='company.name';"
        "insert into LogHeader (site_id, site_name, log_status, program_name, start_date) values "
        "('a1', 'Baustelle Eins', 1, 'Estrich', '2018-05-24');"
        "insert into LogHeader (site_id, site_name, log_status) values ('b2', 'Baustelle Zwei', 0);");
    // Adds 36 lines to a1, all on the same day and time, with row id "r" plus the index and the
    // index in both numeric columns (i = 5 gives 'r5', 5, 5). The expected "Lines=36" below comes
    // from this count.
    for (int i = 0; i < 36; ++i)
        sql += QStringLiteral("insert into LogData values ('r%1', 'a1', %1, %1, '', '2018-05-24', '08:00:00');").arg(i);
    testsupport::execSql(db, sql);

    const QString target = dir.filePath(QStringLiteral("a1.pdf"));
    const testsupport::ToolRun written = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1"), target, QStringLiteral("--db"), db});
    // A tarvlog built without Qt's GUI side reports this on standard error, and the test then
    // skips instead of failing.
    if (written.err.contains(QStringLiteral("needs a QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QVERIFY2(written.code == 0, qPrintable(written.err));
    // The whole of standard output is compared, so the page count, the line count and the target
    // path must all match exactly.
    QCOMPARE(written.out, QStringLiteral("Pages=4 Lines=36 written to ") + target);
    const QString cover = pageText(target, 1);
    QVERIFY2(cover.contains(QStringLiteral("Heizdienst Muster GmbH")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("Baustelle Eins")), qPrintable(cover));
    // The stored start_date '2018-05-24' is expected in day.month.year form after the German
    // label.
    QVERIFY2(cover.contains(QStringLiteral("Programm Start: 24.05.2018")), qPrintable(cover));

    // The id is looked up as a value, never as SQL.
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    // An id holding quotes and an always-true condition must match no log. The tool must exit with
    // 1, name the id unchanged at the end of its error, and create no file.
    const testsupport::ToolRun injected = runTarvlog({QStringLiteral("pdf"), QStringLiteral("x' or '1'='1"), other,
                                     QStringLiteral("--db"), db});
    QCOMPARE(injected.code, 1);
    QVERIFY2(injected.err.endsWith(QStringLiteral("No log with site_id x' or '1'='1")), qPrintable(injected.err));
    QVERIFY(!QFile::exists(other));

    // Without a target path the call is incomplete, and tarvlog must answer with exit code 2
    // instead of 1.
    const testsupport::ToolRun usage = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1")});
    QCOMPARE(usage.code, 2);
}

// --short writes the short protocol of the same log: its daily table shows the stored lines' day.
void TestTarvlogPdf::shortProtocolOfAStoredLog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString db = testsupport::makeDatabase(dir);
    // a1 has four lines from 08:00 to 09:00 on one day; r1 and r4 carry only the texts Start and
    // Ende, with no numbers. x1 belongs to b2 on the next day and must not reach a1's protocol.
    testsupport::execSql(db, QStringLiteral(
        "insert into LogHeader (site_id, site_name, log_status, program_name) values ('a1', 'Baustelle Eins', 1, 'Estrich');"
        "insert into LogHeader (site_id, site_name, log_status) values ('b2', 'Baustelle Zwei', 0);"
        "insert into LogData values ('r1', 'a1', NULL, NULL, 'Start', '2018-05-24', '08:00:00');"
        "insert into LogData values ('r2', 'a1', 20, 19, NULL, '2018-05-24', '08:00:00');"
        "insert into LogData values ('r3', 'a1', 20, 21, NULL, '2018-05-24', '08:30:00');"
        "insert into LogData values ('r4', 'a1', NULL, NULL, 'Ende', '2018-05-24', '09:00:00');"
        "insert into LogData values ('x1', 'b2', 40, 40, 'fremd', '2018-05-25', '08:00:00');"));

    const QString target = dir.filePath(QStringLiteral("Kurzprotokoll - Baustelle Eins.pdf"));
    const testsupport::ToolRun written = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1"), target,
                                                     QStringLiteral("--short"), QStringLiteral("--db"), db});
    if (written.err.contains(QStringLiteral("needs a QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QVERIFY2(written.code == 0, qPrintable(written.err));
    // Lines=4 counts only a1's rows, so x1 is not in the count.
    QCOMPARE(written.out, QStringLiteral("Pages=3 Lines=4 written to ") + target);
    // From the first line at 08:00:00 to the last at 09:00:00 is one hour, shown as "1 Std. 0
    // Min.".
    QVERIFY(pageText(target, 1).contains(QStringLiteral("Lauf: 1 Std. 0 Min.")));
    // simplified() folds the spacing and line breaks of the extracted page into single spaces, so
    // phrases can be found whatever the table layout.
    const QString days = pageText(target, 2).simplified();
    QVERIFY2(days.contains(QStringLiteral("Tagesübersicht")), qPrintable(days));
    QVERIFY2(days.contains(QStringLiteral("24.05.2018")), qPrintable(days));
    // The 20 stored in r2 and r3 is expected with one decimal and a comma as the decimal mark.
    QVERIFY2(days.contains(QStringLiteral("20,0")), qPrintable(days));
    QVERIFY2(!days.contains(QStringLiteral("25.05.2018")) && !days.contains(QStringLiteral("fremd")), qPrintable(days));
}

// Lists each of the four refused targets once for each protocol. The tag starts with "full" or
// "short", and the test reads that prefix to decide whether to pass --short.
void TestTarvlogPdf::refusesWhatItMustNotTouch_data()
{
    QTest::addColumn<QString>("target"); // "<db>" the database's folder, "<program>" tarvlog's own
    QTest::addColumn<QString>("cause");
    for (const char *protocol : {"full", "short"}) {
        // Each cause is the exact German reason that must follow the "Cannot create file" message.
        QTest::addRow("%s: the database", protocol) << "<db>/TarvLogs.db" << "Das ist die geöffnete Datenbank.";
        QTest::addRow("%s: its journal", protocol) << "<db>/TarvLogs.db-journal" << "Die Datei gehört zur geöffneten Datenbank.";
        QTest::addRow("%s: a folder", protocol) << "<db>" << "Das Ziel ist ein Ordner.";
        QTest::addRow("%s: the window program's old file", protocol)
            << "<program>/AufzeichnungHeizung.old" << "Die Datei gehört zum Programm selbst.";
    }
}

// "tarvlog pdf SITE TarvLogs.db" must not turn the logs into a PDF.
void TestTarvlogPdf::refusesWhatItMustNotTouch()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    // The check compares the database file's bytes before and after the run, which only works when
    // the database is a local file.
    if (testsupport::onServer())
        QSKIP("The database's own files, compared before and after, are a local file's.");
    QTemporaryDir dir;
    const QString db = testsupport::makeDatabase(dir);
    testsupport::execSql(db, QStringLiteral(
        "insert into LogHeader (site_id, site_name, log_status) values ('a1', 'Baustelle Eins', 1);"
        "insert into LogData values ('r1', 'a1', 20, 19, 'Start', '2018-05-24', '08:00:00');"));
    // Turns the placeholders into real paths: the temporary database folder, or the folder of the
    // tarvlog binary given by TARVLOG_PATH.
    target.replace(QStringLiteral("<db>"), dir.path())
        .replace(QStringLiteral("<program>"), QFileInfo(QStringLiteral(TARVLOG_PATH)).absolutePath());
    // Records whether the target was there before the run, for the later check and for the cleanup
    // after the run.
    const bool existed = QFileInfo::exists(target);
    // Keeps the database's bytes from before the run, so any write by the tool, even an unchanged
    // row count, shows up at the end.
    QFile file(db);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QStringList args{QStringLiteral("pdf"), QStringLiteral("a1"), target, QStringLiteral("--db"), db};
    // currentDataTag can be null, so it is checked before its "short" prefix is read.
    if (QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).startsWith("short"))
        args << QStringLiteral("--short");
    const testsupport::ToolRun run = runTarvlog(args);
    // A file the run created is removed before any check can end the test. In the program-folder
    // case it lies outside the temporary folder and would not be cleaned up otherwise.
    if (!existed && QFileInfo::exists(target))
        QFile::remove(target);

    if (run.err.contains(QStringLiteral("needs a QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QCOMPARE(run.code, 1);
    QCOMPARE(run.out, QString());
    // The expected message quotes the target with the platform's native separators, followed by
    // the row's cause.
    QCOMPARE(run.err, QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(target), cause));
    QCOMPARE(QFileInfo::exists(target), existed);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The log still holds exactly the one line inserted above.
    QCOMPARE(testsupport::querySingle(db, QStringLiteral("select count(*) from LogData")), QStringLiteral("1"));
}

QTEST_MAIN(TestTarvlogPdf)
#include "test_tarvlog_pdf.moc"
