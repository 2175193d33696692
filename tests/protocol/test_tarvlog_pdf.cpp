// tarvlog pdf, run as the user runs it: the protocol of a stored log with the company texts from the database.
#include "tests/common/test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

using testsupport::runTarvlog;

QString pdfText(const QString &path, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestTarvlogPdf : public QObject {
    Q_OBJECT
private slots:
    void protocolOfAStoredLog();
};

void TestTarvlogPdf::protocolOfAStoredLog()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    const QString db = testsupport::makeDatabase(dir);
    QString sql = QStringLiteral(
        "update Settings set settings_value='Heizdienst Muster GmbH' where setting_id='company.name';"
        "insert into LogHeader (site_id, site_name, log_status, program_name, start_date) values "
        "('a1', 'Baustelle Eins', 1, 'Estrich', '2018-05-24');"
        "insert into LogHeader (site_id, site_name, log_status) values ('b2', 'Baustelle Zwei', 0);");
    for (int i = 0; i < 36; ++i)
        sql += QStringLiteral("insert into LogData values ('r%1', 'a1', %1, %1, '', '2018-05-24', '08:00:00');").arg(i);
    testsupport::execSql(db, sql);

    const QString target = dir.filePath(QStringLiteral("a1.pdf"));
    const testsupport::ToolRun written = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1"), target, QStringLiteral("--db"), db});
    if (written.err.contains(QStringLiteral("needs a QGuiApplication")))
        QSKIP("this tarvlog is built without the GUI side of Qt");
    QVERIFY2(written.code == 0, qPrintable(written.err));
    QCOMPARE(written.out, QStringLiteral("Pages=4 Lines=36 written to ") + target);
    const QString cover = pdfText(target, 1);
    QVERIFY2(cover.contains(QStringLiteral("Heizdienst Muster GmbH")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("Baustelle Eins")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("Programm Start: 24.05.2018")), qPrintable(cover));

    // The id is looked up as a value, never as SQL.
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    const testsupport::ToolRun injected = runTarvlog({QStringLiteral("pdf"), QStringLiteral("x' or '1'='1"), other,
                                     QStringLiteral("--db"), db});
    QCOMPARE(injected.code, 1);
    QVERIFY2(injected.err.endsWith(QStringLiteral("No log with site_id x' or '1'='1")), qPrintable(injected.err));
    QVERIFY(!QFile::exists(other));

    const testsupport::ToolRun usage = runTarvlog({QStringLiteral("pdf"), QStringLiteral("a1")});
    QCOMPARE(usage.code, 2);
}

QTEST_MAIN(TestTarvlogPdf)
#include "test_tarvlog_pdf.moc"
