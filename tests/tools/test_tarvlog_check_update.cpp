// tarvlog check-update against a loopback update server: the address when an update is offered, nothing otherwise.
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

class TestTarvlogCheckUpdate : public QObject {
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void endlessServer_data();
    void endlessServer();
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

void TestTarvlogCheckUpdate::endlessServer_data()
{
    QTest::addColumn<QByteArray>("manifestHead"); // raw answer sent before the endless filler; empty: a plain manifest
    QTest::addColumn<QByteArray>("descriptionHead");
    QTest::addColumn<int>("seconds"); // the tool has ended within this time

    const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    // The size limits end these at once, far within the check's deadline of 15 seconds.
    QTest::newRow("manifest without end") << ok + "328\r\nhttp://h/tarvenik/setup.exe\r\n" << QByteArray() << 5;
    QTest::newRow("description without end") << QByteArray() << ok + "{\\rtf1\\ansi " << 5;
    // The request's own time (10 s) ends the check; the network layer's thread,
    // busy with the header, then keeps the tool's exit waiting up to 5 s more.
    QTest::newRow("header line without end") << QByteArray("HTTP/1.1 200 OK\r\nX-Padding: ") << QByteArray() << 17;
}

// The start-up check against a server that never stops sending: it ends well
// within the check's deadline and keeps its memory small.
void TestTarvlogCheckUpdate::endlessServer()
{
    QFETCH(QByteArray, manifestHead);
    QFETCH(QByteArray, descriptionHead);
    QFETCH(int, seconds);

    LoopbackHttpServer server;
    const QByteArray filler(16 * 1024, 'x');
    if (manifestHead.isEmpty())
        server.answer("/tarvenik/nadogradnja.html", 200, "328\r\nhttp://h/tarvenik/setup.exe\r\n");
    else
        server.answerEndlessly("/tarvenik/nadogradnja.html", manifestHead, filler);
    server.answerEndlessly("/tarvenik/opis.rtf", descriptionHead.isEmpty() ? QByteArray("HTTP/1.1 404 Not Found\r\n\r\n") : descriptionHead, filler);

    QElapsedTimer clock;
    clock.start();
    QProcess tarvlog;
    tarvlog.start(QStringLiteral(TARVLOG_PATH),
                  {QStringLiteral("check-update"), QStringLiteral("--base"), server.baseUrl(), QStringLiteral("--build"), "327"});
    QTRY_VERIFY_WITH_TIMEOUT(tarvlog.state() == QProcess::NotRunning, 25000);
    QVERIFY2(clock.elapsed() < seconds * 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(tarvlog.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tarvlog.exitCode(), 0);
    QCOMPARE(tarvlog.readAllStandardOutput(), QByteArray());
// AddressSanitizer's shadow memory would be measured too.
#if defined(Q_OS_LINUX) && !defined(__SANITIZE_ADDRESS__)
    // The largest resident set of the children waited for so far, this one included.
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    QVERIFY2(children.ru_maxrss < 100 * 1024, qPrintable(QStringLiteral("%1 KB").arg(children.ru_maxrss)));
#endif
}

TARV_TEST_GUILESS_MAIN(TestTarvlogCheckUpdate)
#include "test_tarvlog_check_update.moc"
