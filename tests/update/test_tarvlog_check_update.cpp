// tarvlog check-update against a loopback update server: the address when an update is offered, nothing otherwise.
#include "loopback_http_server.h"
#include "tests/common/test_support.h"

#include <QProcess>
#include <QTest>

class TestTarvlogCheckUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::useGermanSettings(); }
    void check_data();
    void check();
};

void TestTarvlogCheckUpdate::check_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<int>("descriptionStatus");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("older build: offered") << "327" << 200 << QByteArray("http://h/tarvenik/setup.exe\n");
    QTest::newRow("same build: nothing") << "328" << 200 << QByteArray();
    QTest::newRow("description missing: nothing") << "327" << 404 << QByteArray();
}

void TestTarvlogCheckUpdate::check()
{
    QFETCH(QString, build);
    QFETCH(int, descriptionStatus);
    QFETCH(QByteArray, output);

    LoopbackHttpServer server;
    server.answer("/tarvenik/nadogradnja.html", 200, "328\r\nhttp://h/tarvenik/setup.exe\r\n");
    server.answer("/tarvenik/opis.rtf", descriptionStatus, "{\\rtf1\\ansi Neu\\par}");

    // The server answers from this process's event loop: wait without blocking it.
    QProcess tarvlog;
    tarvlog.start(QStringLiteral(TARVLOG_PATH),
                  {QStringLiteral("check-update"), QStringLiteral("--base"), server.baseUrl(), QStringLiteral("--build"), build});
    QTRY_VERIFY_WITH_TIMEOUT(tarvlog.state() == QProcess::NotRunning, 20000);
    QCOMPARE(tarvlog.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tarvlog.exitCode(), 0);
    // On Windows the C runtime ends a line of text output with CR LF.
    QCOMPARE(tarvlog.readAllStandardOutput().replace("\r\n", "\n"), output);
    QCOMPARE(server.wasRequested("/tarvenik/opis.rtf"), build == QLatin1String("327"));
}

QTEST_GUILESS_MAIN(TestTarvlogCheckUpdate)
#include "test_tarvlog_check_update.moc"
