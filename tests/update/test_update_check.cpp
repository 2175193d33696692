// The update check and the hand-over against a real HTTP server on the loopback address.
#include "core/common/error.h"
#include "core/update/http_client.h"
#include "core/update/manifest.h"
#include "core/update/package_handover.h"
#include "core/update/update_check.h"
#include "core/update/url_file_name.h"
#include "tests/support/loopback_http_server.h"
#include "recording_package.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace core::update;
using namespace updatetest;
using namespace std::chrono_literals;

namespace {

// Paths under the server's base that checkForUpdate requests for the name "tarvenik": the manifest
// first, the description only when a package is offered.
const QByteArray manifestPath = "/tarvenik/nadogradnja.html";
const QByteArray descriptionPath = "/tarvenik/opis.rtf";
// Its plain text is "Neue Version mit Verbesserungen" and a line end, as checkAgainstServer
// expects.
const QByteArray description = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Tahoma;}}\\f0 Neue Version mit Verbesserungen\\par}";

// "<missing>" makes a missing file differ from any expected content, an empty one included.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder (with a blank in its path) holding the program file and an
// ".old" file left by an earlier update.
struct ProgramFolder {
    // Removed with everything in it when the test's ProgramFolder goes away.
    QTemporaryDir root;
    ProgramFiles files;

    ProgramFolder()
    {
        // The folder ends in a slash, as ProgramFiles::folder is joined directly with file names.
        // The blank tests that paths with spaces still start the package.
        const QString folder = root.path() + QStringLiteral("/Program Folder/");
        QDir().mkpath(folder);
        files = ProgramFiles{folder, folder + QStringLiteral("AufzeichnungHeizung")};
        writeFile(files.programFile, "program");
        // A stale ".old" file is there from the start, so every test shows whether the hand-over
        // replaces, keeps, or removes it.
        writeFile(files.oldFile(), "stale");
    }

    // Files only, sorted by name, compared before and after a download to show nothing was added
    // or left behind.
    QStringList entries() const { return QDir(files.folder).entryList(QDir::Files, QDir::Name); }
};

UpdateSettings settingsFor(const LoopbackHttpServer &server)
{
    UpdateSettings settings;
    settings.baseUrl = server.baseUrl();
    // Short time-outs keep a failing test from hanging on the loopback server.
    settings.requestTimeout = 2s;
    settings.packageIdleTimeout = 2s;
    return settings;
}

// Listens on a free local port, notes its number and closes it, so a request to that address finds
// no listener.
QString closedPortBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void manifestRule_data();
    void manifestRule();
    void extractUrlFileName_data();
    void extractUrlFileName();
    void oldFileName_data();
    void oldFileName();

    void checkAgainstServer_data();
    void checkAgainstServer();
    void unreachableServerOffersNothing();
    void silentServerTimesOut();
    void requestSettings();
    void progressFollowsTransfer();

    void downloadHandsOver();
    void downloadNotDelivered_data();
    void downloadNotDelivered();
    void downloadErrorStatusThrows();
    void silentPackageServerTimesOut();
    void unstartablePackageMovesProgramBack();

    void oversizedAnswersOfferNothing_data();
    void oversizedAnswersOfferNothing();
    void slowServerMeetsTheCheckDeadline();
    void programFolderFilesAreNoPackage_data();
    void programFolderFilesAreNoPackage();
    void packageGetsItsNameOnlyWhenComplete();
    void cancelledDownloadLeavesNothing();
};

// The manifest's first line is a build number and its second the package address. offeredPackage
// gives the address only when that number is larger than the running build, or when forced.
void TestUpdateCheck::manifestRule_data()
{
    QTest::addColumn<QString>("manifest");
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("offered"); // empty: nothing offered

    const QString pkg = QStringLiteral("http://h/tarvenik/setup.exe");
    QTest::newRow("newer build") << "328\r\n" + pkg + "\r\n" << 327 << false << pkg;
    QTest::newRow("same build") << "327\r\n" + pkg << 327 << false << QString();
    QTest::newRow("older build") << "326\r\n" + pkg << 327 << false << QString();
    // 5 is smaller than 327, so it is not offered.
    QTest::newRow("major is not compared") << "5\r\n" + pkg << 327 << false << QString();
    QTest::newRow("text") << "abc\r\n" + pkg << 327 << false << QString();
    QTest::newRow("digits then text") << "328x\r\n" + pkg << 327 << false << QString();
    QTest::newRow("empty first line") << "\r\n" + pkg << 327 << false << QString();
    QTest::newRow("empty manifest") << QString() << 327 << false << QString();
    QTest::newRow("leading blanks") << "  328\r\n" + pkg << 327 << false << pkg;
    QTest::newRow("LF line ends") << "328\n" + pkg + "\nmore" << 327 << false << pkg;
    QTest::newRow("CR line ends") << "328\r" + pkg + "\r" << 327 << false << pkg;
    QTest::newRow("newer without address") << QStringLiteral("328") << 327 << false << QString();
    QTest::newRow("newer with empty address") << QStringLiteral("328\r\n\r\nx") << 327 << false << QString();
    // -1 is not offered even against build 0.
    QTest::newRow("negative number") << "-1\r\n" + pkg << 0 << false << QString();
    // The largest 32-bit value still parses and is larger than 65535.
    QTest::newRow("largest 32-bit number") << "2147483647\r\n" + pkg << 65535 << false << pkg;
    // One more than the 32-bit maximum is refused even against build 0.
    QTest::newRow("beyond 32 bits") << "2147483648\r\n" + pkg << 0 << false << QString();
    // Forcing skips the number check but not the need for an address line.
    QTest::newRow("forced over text") << "abc\r\n" + pkg << 327 << true << pkg;
    QTest::newRow("forced over older build") << "5\r\n" + pkg << 327 << true << pkg;
    QTest::newRow("forced with one line") << QStringLiteral("328") << 327 << true << QString();
}

void TestUpdateCheck::manifestRule()
{
    QFETCH(QString, manifest);
    QFETCH(int, build);
    QFETCH(bool, force);
    QFETCH(QString, offered);
    QCOMPARE(offeredPackage(manifest, build, force).value_or(QString()), offered);
}

// The file name is everything after the last slash, query included. isSafePackageFileName refuses
// empty names, "." and "..", and names with a backslash or a colon.
void TestUpdateCheck::extractUrlFileName_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("safe");

    QTest::newRow("plain") << "http://h/tarvenik/setup.exe" << "setup.exe" << true;
    QTest::newRow("no slash") << "setup.exe" << "setup.exe" << true;
    QTest::newRow("query kept") << "http://h/get/setup.exe?v=328" << "setup.exe?v=328" << true;
    QTest::newRow("ends in slash") << "http://h/tarvenik/" << "" << false;
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("dot") << "http://h/." << "." << false;
    QTest::newRow("dot dot") << "http://h/.." << ".." << false;
    QTest::newRow("backslash") << "http://h/..\\..\\evil.exe" << "..\\..\\evil.exe" << false;
    QTest::newRow("dots inside a name") << "http://h/setup..exe" << "setup..exe" << true;
    QTest::newRow("colon: a drive or a stream of another file") << "http://h/TarvLogs.db:x" << "TarvLogs.db:x" << false;
}

void TestUpdateCheck::extractUrlFileName()
{
    QFETCH(QString, address);
    QFETCH(QString, fileName);
    QFETCH(bool, safe);
    QCOMPARE(ExtractUrlFileName(address), fileName);
    QCOMPARE(isSafePackageFileName(fileName), safe);
}

// oldFile replaces the last extension with ".old", or appends ".old" when there is none.
void TestUpdateCheck::oldFileName_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("old");
    QTest::newRow("no extension") << "AufzeichnungHeizung" << "AufzeichnungHeizung.old";
    QTest::newRow("extension replaced") << "AufzeichnungHeizung.exe" << "AufzeichnungHeizung.old";
    QTest::newRow("last extension only") << "Aufzeichnung.v1.exe" << "Aufzeichnung.v1.old";
}

void TestUpdateCheck::oldFileName()
{
    QFETCH(QString, program);
    QFETCH(QString, old);
    const ProgramFiles files{QStringLiteral("/p/"), QStringLiteral("/p/") + program};
    QCOMPARE(files.oldFile(), QStringLiteral("/p/") + old);
}

// Each row gives the server's two answers and what the check should request, offer and show.
void TestUpdateCheck::checkAgainstServer_data()
{
    QTest::addColumn<int>("manifestStatus");
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<int>("descriptionStatus");
    QTest::addColumn<QByteArray>("descriptionBody");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("descriptionFetched");
    QTest::addColumn<QString>("shown");   // the description as the dialog shows it

    const QString text = QStringLiteral("Neue Version mit Verbesserungen\n");
    // Only a build above 327 leads to the description being fetched.
    QTest::newRow("328 offers") << 200 << QByteArray("328\r\nhttp://h/setup.exe\r\n") << 200 << description << true << true << text;
    QTest::newRow("327 same") << 200 << QByteArray("327\r\nhttp://h/setup.exe\r\n") << 200 << description << false << false << QString();
    QTest::newRow("326 older") << 200 << QByteArray("326\r\nhttp://h/setup.exe\r\n") << 200 << description << false << false << QString();
    QTest::newRow("abc") << 200 << QByteArray("abc\r\nhttp://h/setup.exe\r\n") << 200 << description << false << false << QString();
    QTest::newRow("empty manifest") << 200 << QByteArray() << 200 << description << false << false << QString();
    // A byte-order mark before the number still lets the number parse.
    QTest::newRow("manifest with BOM") << 200 << QByteArray("\xEF\xBB\xBF" "328\r\nhttp://h/setup.exe") << 200 << description << true << true << text;
    // A 404 manifest offers nothing even though its body names a newer build.
    QTest::newRow("manifest missing") << 404 << QByteArray("328\r\nhttp://h/setup.exe") << 200 << description << false << false << QString();
    QTest::newRow("newer without address") << 200 << QByteArray("328\r\n") << 200 << description << false << false << QString();
    // The description is fetched but its 404 withdraws the offer.
    QTest::newRow("description missing") << 200 << QByteArray("328\r\nhttp://h/setup.exe") << 404 << description << false << true << QString();
    // A rich-text box shows a description that is not RTF as the text it is:
    // markup stays visible, line breaks stay, and bytes that are not UTF-8
    // are read in the system's code page.
    QTest::newRow("plain text description") << 200 << QByteArray("328\r\nhttp://h/setup.exe") << 200
        << QByteArray("Neue Version\r\n<b>schneller</b> & gr\xC3\xB6\xC3\x9F\x65r") << true << true
        << QStringLiteral("Neue Version\n<b>schneller</b> & größer");
    QTest::newRow("plain text in code page 1252") << 200 << QByteArray("328\r\nhttp://h/setup.exe") << 200
        << QByteArray("Gr\xF6\xDF" "ere Protokolle") << true << true << QStringLiteral("Größere Protokolle");
}

// Every row checks as build 327, not forced.
void TestUpdateCheck::checkAgainstServer()
{
    QFETCH(int, manifestStatus);
    QFETCH(QByteArray, manifest);
    QFETCH(int, descriptionStatus);
    QFETCH(QByteArray, descriptionBody);
    QFETCH(bool, offered);
    QFETCH(bool, descriptionFetched);
    QFETCH(QString, shown);

    LoopbackHttpServer server;
    server.answer(manifestPath, manifestStatus, manifest);
    server.answer(descriptionPath, descriptionStatus, descriptionBody);
    HttpClient client;
    const std::optional<UpdateOffer> offer = checkForUpdate(client, settingsFor(server), QStringLiteral("tarvenik"), 327, false);

    // The manifest is requested in every row, whatever follows.
    QVERIFY(server.wasRequested(manifestPath));
    QCOMPARE(server.wasRequested(descriptionPath), descriptionFetched);
    QCOMPARE(offer.has_value(), offered);
    if (offer) {
        QCOMPARE(offer->packageAddress, QStringLiteral("http://h/setup.exe"));
        QCOMPARE(offer->description->toPlainText(), shown);
    }
}

// A refused connection ends in no offer, not an exception.
void TestUpdateCheck::unreachableServerOffersNothing()
{
    UpdateSettings settings;
    settings.baseUrl = closedPortBaseUrl();
    HttpClient client;
    QVERIFY(!checkForUpdate(client, settings, QStringLiteral("tarvenik"), 327, false));
}

// The time-out is tried on each of the two requests in turn. A silent manifest and a silent
// description both end in no offer after about 300 ms.
void TestUpdateCheck::silentServerTimesOut()
{
    LoopbackHttpServer server;
    UpdateSettings settings = settingsFor(server);
    settings.requestTimeout = 300ms;
    HttpClient client;

    server.keepSilent(manifestPath);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!checkForUpdate(client, settings, QStringLiteral("tarvenik"), 327, false));
    // The lower bound, 250 against 300 ms, shows the wait really happened instead of failing at
    // once.
    QVERIFY2(clock.elapsed() >= 250 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));

    server.answer(manifestPath, 200, "328\r\nhttp://h/setup.exe");
    server.keepSilent(descriptionPath);
    clock.restart();
    QVERIFY(!checkForUpdate(client, settings, QStringLiteral("tarvenik"), 327, false));
    QVERIFY2(clock.elapsed() >= 250 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // The second silence was met only after the manifest had been read and the description asked
    // for.
    QVERIFY(server.wasRequested(descriptionPath));
}

// The headers the client sends on both requests. The cookie set by the manifest's answer must not
// come back on the description request.
void TestUpdateCheck::requestSettings()
{
    LoopbackHttpServer server;
    server.answer(manifestPath, 200, "328\r\nhttp://h/setup.exe", {"Set-Cookie: session=1; Path=/"});
    server.answer(descriptionPath, 200, description);
    HttpClient client;
    QVERIFY(checkForUpdate(client, settingsFor(server), QStringLiteral("tarvenik"), 327, false));

    // Exactly the manifest and the description, with no repeat or extra request.
    QCOMPARE(server.requests().size(), 2);
    for (const LoopbackHttpServer::Request &request : server.requests()) {
        QCOMPARE(request.headers.value("user-agent"),
                 QByteArray("Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU)"));
        QCOMPARE(request.headers.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
        QCOMPARE(request.headers.value("cache-control"), QByteArray("no-store"));
        QVERIFY(!request.headers.contains("cookie"));
        QVERIFY(!request.headers.contains("range"));
        QVERIFY(!request.headers.contains("authorization"));
    }
}

// The begin callback fires once with the full body size. The work callback reports ever-growing
// totals ending at that size.
void TestUpdateCheck::progressFollowsTransfer()
{
    LoopbackHttpServer server;
    const QByteArray body(300000, 'x');
    server.answer("/big", 200, body);
    QList<qint64> begins;
    QList<qint64> works;
    HttpClient client;
    client.setProgress([&](qint64 expected) { begins.append(expected); }, [&](qint64 received) { works.append(received); });

    QCOMPARE(client.get(server.baseUrl() + QStringLiteral("big"), HttpTimeouts{2s, 2s}).body.size(), body.size());
    QCOMPARE(begins, QList<qint64>{body.size()});
    QVERIFY(!works.isEmpty());
    QCOMPARE(works.last(), body.size());
    QVERIFY(std::is_sorted(works.cbegin(), works.cend()));
}

// The package is saved in the program folder under its address's name. The program file becomes
// the ".old" file, overwriting the stale one, and the package is started.
void TestUpdateCheck::downloadHandsOver()
{
    LoopbackHttpServer server;
    server.answer("/tarvenik/" + recordingPackageName.toUtf8(), 200, recordingPackage);
    ProgramFolder folder;
    HttpClient client;

    const Download result = downloadAndStart(client, server.baseUrl() + "tarvenik/" + recordingPackageName, folder.files, 2s);

    QCOMPARE(result, Download::Started);
    QCOMPARE(readFile(folder.files.folder + recordingPackageName), recordingPackage);
    QVERIFY(!QFile::exists(folder.files.programFile));
    QCOMPARE(readFile(folder.files.oldFile()), QByteArray("program"));
    // The package records its arguments after it starts, so this waits up to 5 s for -gm1 and -y.
    QTRY_COMPARE_WITH_TIMEOUT(recordedArguments(folder.files.folder), QByteArray("-gm1\n-y\n"), 5000);
}

// An empty refusal means the request is made and downloadAndStart returns NotDelivered. Otherwise
// the name is refused before any request, with an error ending in that text.
void TestUpdateCheck::downloadNotDelivered_data()
{
    QTest::addColumn<QString>("address"); // relative to the server's base
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("refusal"); // the error that says why; empty: not delivered

    const QString noFileName = QStringLiteral("nennt keine Datei, die im Programmordner gespeichert werden kann.");
    // An empty body or a status other than 200 counts as not delivered, not as an error.
    QTest::newRow("status 200, empty body") << "pkg/setup.sh" << 200 << QByteArray() << QString();
    QTest::newRow("status 203 with body") << "pkg/setup.sh" << 203 << recordingPackage << QString();
    QTest::newRow("address ends in slash") << "pkg/" << 200 << recordingPackage << noFileName;
    QTest::newRow("dot") << "pkg/." << 200 << recordingPackage << noFileName;
    QTest::newRow("dot dot") << "pkg/.." << 200 << recordingPackage << noFileName;
    QTest::newRow("backslash") << "pkg/..\\setup.sh" << 200 << recordingPackage << noFileName;
    QTest::newRow("a folder of the program folder") << "pkg/translations" << 200 << recordingPackage
                                                    << QStringLiteral("Das Ziel ist ein Ordner.");
}

void TestUpdateCheck::downloadNotDelivered()
{
    QFETCH(QString, address);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);

    LoopbackHttpServer server;
    server.answer("/" + address.toUtf8(), status, body);
    ProgramFolder folder;
    // Made here so the address ending in "translations" names an existing folder.
    QVERIFY(QDir(folder.files.folder).mkdir(QStringLiteral("translations")));
    const QStringList before = folder.entries();
    HttpClient client;

    if (refusal.isEmpty()) {
        QCOMPARE(downloadAndStart(client, server.baseUrl() + address, folder.files, 2s), Download::NotDelivered);
        QVERIFY(!server.requests().isEmpty());
    } else {
        try {
            downloadAndStart(client, server.baseUrl() + address, folder.files, 2s);
            QFAIL("the package name was not refused");
        } catch (const core::common::Error &e) {
            QVERIFY2(e.text().endsWith(refusal), qPrintable(e.text()));
        }
        QVERIFY(server.requests().isEmpty());
    }
    // Whichever way it ends, the program folder, both program files, and the folder above keep
    // their state, with no stray file left.
    QCOMPARE(folder.entries(), before);
    QCOMPARE(readFile(folder.files.programFile), QByteArray("program"));
    QCOMPARE(readFile(folder.files.oldFile()), QByteArray("stale"));
    QCOMPARE(QDir(folder.root.path()).entryList(QDir::Files), QStringList());
}

// The server was given no answer for this path, so it answers 404. The error text carries that
// status, and the folder is left unchanged.
void TestUpdateCheck::downloadErrorStatusThrows()
{
    LoopbackHttpServer server;
    ProgramFolder folder;
    const QStringList before = folder.entries();
    HttpClient client;
    try {
        downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/setup.sh"), folder.files, 2s);
        QFAIL("a 404 answer must fail");
    } catch (const core::common::Error &e) {
        QCOMPARE(e.text(), QStringLiteral("HTTP 404 Not Found"));
    }
    QCOMPARE(folder.entries(), before);
    QCOMPARE(readFile(folder.files.programFile), QByteArray("program"));
}

void TestUpdateCheck::silentPackageServerTimesOut()
{
    LoopbackHttpServer server;
    server.keepSilent("/pkg/setup.sh");
    ProgramFolder folder;
    const QStringList before = folder.entries();
    HttpClient client;
    QElapsedTimer clock;
    clock.start();
    // The 300 ms idle time-out ends the silent download with an error well within 3 s.
    QVERIFY_THROWS_EXCEPTION(core::common::Error, downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/setup.sh"), folder.files, 300ms));
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(folder.entries(), before);
}

// A package that cannot start puts the program file back. The stale ".old" file is gone then, as
// it was overwritten by the program and moved back, and the package itself is removed.
void TestUpdateCheck::unstartablePackageMovesProgramBack()
{
    LoopbackHttpServer server;
    server.answer("/pkg/setup.bin", 200, "no program at all");
    ProgramFolder folder;
    HttpClient client;
    try {
        downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/setup.bin"), folder.files, 2s);
        QFAIL("a package that cannot start must fail");
    } catch (const core::common::Error &e) {
        QVERIFY2(e.text().startsWith(QStringLiteral("Cannot start")), qPrintable(e.text()));
    }
    QCOMPARE(readFile(folder.files.programFile), QByteArray("program"));
    QVERIFY(!QFile::exists(folder.files.oldFile()));
    QCOMPARE(folder.entries(), QStringList{QStringLiteral("AufzeichnungHeizung")});
}

// answerEndlessly sends the head and then repeats the filler. Each row makes either the manifest
// or the description never end, or declare a gigabyte.
void TestUpdateCheck::oversizedAnswersOfferNothing_data()
{
    QTest::addColumn<QByteArray>("manifestHead");    // raw answer; empty: a plain answer "328" + address
    QTest::addColumn<QByteArray>("descriptionHead"); // raw answer; empty: a plain valid description
    QTest::addColumn<QByteArray>("filler");          // sent after a raw head without end

    const QByteArray ok = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
    QTest::newRow("manifest without end after a valid start")
        << ok + "328\r\nhttp://h/setup.exe\r\n" << QByteArray() << QByteArray(4096, 'x');
    QTest::newRow("manifest that declares a gigabyte")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n328\r\nhttp://h/setup.exe\r\n") << QByteArray()
        << QByteArray(4096, 'x');
    QTest::newRow("description without end")
        << QByteArray() << ok + "{\\rtf1\\ansi Neu" << QByteArray(4096, 'x');
    QTest::newRow("description of endless paragraphs")
        << QByteArray() << ok + "{\\rtf1\\ansi " << QByteArray("\\par ").repeated(800);
}

void TestUpdateCheck::oversizedAnswersOfferNothing()
{
    QFETCH(QByteArray, manifestHead);
    QFETCH(QByteArray, descriptionHead);
    QFETCH(QByteArray, filler);

    LoopbackHttpServer server;
    if (manifestHead.isEmpty())
        server.answer(manifestPath, 200, "328\r\nhttp://h/setup.exe\r\n");
    else
        server.answerEndlessly(manifestPath, manifestHead, filler);
    if (descriptionHead.isEmpty())
        server.answer(descriptionPath, 200, description);
    else
        server.answerEndlessly(descriptionPath, descriptionHead, filler);
    // Time-outs of a minute and more leave only the size or work limits able to end the check
    // within 30 s.
    UpdateSettings settings = settingsFor(server);
    settings.requestTimeout = 60s;
    settings.checkDeadline = 90s;
    HttpClient client;

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!checkForUpdate(client, settings, QStringLiteral("tarvenik"), 327, false));
    // The limit ends the request, not a time-out: far sooner than the time-outs
    // even under Wine on a loaded machine, where it takes seconds.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    // The description is asked for only in rows where the manifest is answered normally.
    QCOMPARE(server.wasRequested(descriptionPath), manifestHead.isEmpty());
}

void TestUpdateCheck::slowServerMeetsTheCheckDeadline()
{
    // A byte every 50 ms keeps each request alive and within its own time.
    LoopbackHttpServer server;
    // After the head and manifest text, one "x" follows every 50 ms, so the manifest never ends.
    server.answerEndlessly(manifestPath, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n328\r\nhttp://h/setup.exe\r\n", "x", 50);
    UpdateSettings settings = settingsFor(server);
    settings.requestTimeout = 20s;
    // Only the 700 ms deadline for the whole check can end it, hence at least 600 ms and under 3
    // s.
    settings.checkDeadline = 700ms;
    HttpClient client;

    QElapsedTimer clock;
    clock.start();
    QVERIFY(!checkForUpdate(client, settings, QStringLiteral("tarvenik"), 327, false));
    QVERIFY2(clock.elapsed() >= 600 && clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // The manifest never completes, so the description is never requested.
    QVERIFY(!server.wasRequested(descriptionPath));
}

// Names the program folder's own files can take: case changed, a trailing dot or blank, the
// database's side files, a short-name alias, the running program under its real name, and its
// ".old" file.
void TestUpdateCheck::programFolderFilesAreNoPackage_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("the database") << "TarvLogs.db";
    QTest::newRow("the database in other case") << "TARVLOGS.DB";
    QTest::newRow("the database with a trailing dot") << "TarvLogs.db.";
    QTest::newRow("the database with a trailing blank") << "TarvLogs.db ";
    QTest::newRow("its rollback journal") << "TarvLogs.db-journal";
    QTest::newRow("its write-ahead log") << "tarvlogs.db-wal";
    QTest::newRow("its shared memory") << "TarvLogs.db-shm";
    QTest::newRow("the window program") << "AufzeichnungHeizung";
    QTest::newRow("the window program, Windows") << "aufzeichnungheizung.EXE";
    QTest::newRow("the window program's old file") << "AufzeichnungHeizung.old";
    QTest::newRow("tarvlog") << "tarvlog";
    QTest::newRow("tarvlog, Windows") << "TarvLog.exe";
    QTest::newRow("tarvlog's old file") << "tarvlog.OLD";
    QTest::newRow("the running program under another name") << "Heizung2.exe";
    QTest::newRow("its old file") << "Heizung2.old";
    QTest::newRow("a short-name alias") << "TARVLO~1.DB";
}

void TestUpdateCheck::programFolderFilesAreNoPackage()
{
    QFETCH(QString, fileName);
    LoopbackHttpServer server;
    server.answer("/pkg/" + fileName.toUtf8(), 200, recordingPackage);
    ProgramFolder folder;
    // Set after construction, so the running program here is Heizung2.exe; the first program file
    // stays in the folder.
    folder.files.programFile = folder.files.folder + QStringLiteral("Heizung2.exe");
    writeFile(folder.files.programFile, "program");
    writeFile(folder.files.folder + QStringLiteral("TarvLogs.db"), "database");
    const QStringList before = folder.entries();
    HttpClient client;

    try {
        downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/") + fileName, folder.files, 2s);
        QFAIL("one of the program's own files was taken for the package");
    } catch (const core::common::Error &e) {
        // The refusal names the full target path and comes before any request is sent.
        QCOMPARE(e.text(), QStringLiteral("Cannot create file \"%1\". Die Datei gehört zum Programm selbst.")
                               .arg(folder.files.folder + fileName));
    }
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(folder.entries(), before);
    QCOMPARE(readFile(folder.files.folder + QStringLiteral("TarvLogs.db")), QByteArray("database"));
    QCOMPARE(readFile(folder.files.programFile), QByteArray("program"));
    // The database file is not made executable by the refused attempt.
    QVERIFY(!QFileInfo(folder.files.folder + QStringLiteral("TarvLogs.db")).isExecutable());
}

void TestUpdateCheck::packageGetsItsNameOnlyWhenComplete()
{
    LoopbackHttpServer server;
    // 200000 bytes, so the package arrives in many progress steps.
    const QByteArray package = largeRecordingPackage(200000);
    server.answer("/pkg/" + recordingPackageName.toUtf8(), 200, package);
    ProgramFolder folder;
    writeFile(folder.files.folder + recordingPackageName, "older package");
    HttpClient client;
    QStringList seenWhileArriving;
    // While bytes still arrive, the file under the package's final name must still hold the older
    // package. The new bytes go elsewhere until complete.
    client.setProgress({}, [&](qint64 received) {
        if (received < package.size())
            seenWhileArriving.append(QString::fromUtf8(readFile(folder.files.folder + recordingPackageName)));
    });

    QCOMPARE(downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/") + recordingPackageName, folder.files, 2s), Download::Started);
    QCOMPARE(readFile(folder.files.folder + recordingPackageName), package);
    for (const QString &seen : seenWhileArriving)
        QCOMPARE(seen, QStringLiteral("older package"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.files.folder + QStringLiteral("args.txt")), 5000);
    // After the hand-over the program file is gone: only its ".old" file, the recorded arguments,
    // and the new package remain.
    QCOMPARE(folder.entries(), (QStringList{QStringLiteral("AufzeichnungHeizung.old"), QStringLiteral("args.txt"),
                                            recordingPackageName}));
}

void TestUpdateCheck::cancelledDownloadLeavesNothing()
{
    // Ten bytes a second: the time-out for a silent server never fires.
    LoopbackHttpServer server;
    // The head's body part is 10 bytes; after it one "#" follows every 100 ms. The 500 ms idle
    // time-out never fires, since no gap gets that long.
    server.answerEndlessly("/pkg/setup.sh", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n#!/bin/sh\n", "#", 100);
    ProgramFolder folder;
    const QStringList before = folder.entries();
    HttpClient client;
    client.setProgress({}, [&](qint64 received) {
        // After the 10 head bytes, 14 bytes come about four filler bytes later. Cancelling then,
        // from inside the progress callback, ends the download with TransferCancelled.
        if (received >= 14)
            client.cancel();
    });

    QElapsedTimer clock;
    clock.start();
    QVERIFY_THROWS_EXCEPTION(TransferCancelled,
                             downloadAndStart(client, server.baseUrl() + QStringLiteral("pkg/setup.sh"), folder.files, 500ms));
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    // A cancelled download leaves no partial file in the program folder or above it, and the
    // program file stays where it was.
    QCOMPARE(folder.entries(), before);
    QCOMPARE(readFile(folder.files.programFile), QByteArray("program"));
    QCOMPARE(QDir(folder.root.path()).entryList(QDir::Files), QStringList());
}

TARV_TEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
