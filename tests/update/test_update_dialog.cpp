// The update dialog driven as a user would: offer, cancel, download and its failures.
#include "tests/support/loopback_http_server.h"
#include "recording_package.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_support.h"
#include "update/update_dialog.h"
#include "tests/support/test_main.h"

#include <algorithm>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

using namespace std::chrono_literals;
using namespace updatetest;

namespace {

// RTF body served as the release description; offerClosesWithoutAction compares the dialog's plain
// text of it, so the escaped characters and the bold group must come through the conversion.
const QByteArray description = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Tahoma;}}\\f0 {\\b Neu:} Gr\\'f6\\'dfere Protokolle\\par}";

using testsupport::whenModal;

// The three ways a user leaves the dialog: its cancel button, Esc and the close box.
void addWaysToLeave()
{
    // Each row hands leave() one of the three keys it recognises.
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

// Dispatches on the key from addWaysToLeave: "button" clicks BitBtn2, "esc" sends Escape to the
// dialog, and any other string calls close(), so a mistyped row silently becomes the close-box
// case.
void leave(TFrm_nadogradnje *dialog, const QString &how)
{
    if (how == QLatin1String("button"))
        QTest::mouseClick(dialog->BitBtn2, Qt::LeftButton);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->close();
}

// An unreadable or absent file yields the marker "<missing>", so it can never match expected
// contents such as "program"; an existing empty file yields an empty array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each slot builds its own dialog against a fresh loopback server and temporary program folder
// from setUp, and each slot with a _data partner runs once per row it adds.
class TestUpdateDialog : public testsupport::GuiTestBase {
    Q_OBJECT
protected:
    void setUp() override;
    void tearDown() override;

private slots:
    void languageTexts_data();
    void languageTexts();
    void layout();
    void noNewerBuildShowsNothing();
    void offerClosesWithoutAction_data();
    void offerClosesWithoutAction();
    void downloadFailures_data();
    void downloadFailures();
    void downloadCanBeCancelled_data();
    void downloadCanBeCancelled();
    void downloadHandsOver();

private:
    // A dialog at 1.3.0.327 pointed at the loopback server and a temporary program folder.
    TFrm_nadogradnje *makeDialog(char16_t lng = 103);
    void serveOffer(const QByteArray &packagePath);

    // Replaced in every setUp and dropped in tearDown, so answers registered by one test never
    // reach the next.
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<QTemporaryDir> root;
    // Ends in a slash and contains a space; file paths are built by plain concatenation such as
    // folder + name.
    QString folder;
};

// Gives each test a new server and a program folder holding a file named AufzeichnungHeizung with
// the content "program"; the tests read that content back to see whether the file was kept,
// replaced or renamed.
void TestUpdateDialog::setUp()
{
    server = std::make_unique<LoopbackHttpServer>();
    root = std::make_unique<QTemporaryDir>();
    folder = root->path() + QStringLiteral("/Program Folder/");
    QDir().mkpath(folder);
    QFile program(folder + QStringLiteral("AufzeichnungHeizung"));
    // On failure QVERIFY returns from setUp, so the file stays empty.
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("program");
}

void TestUpdateDialog::tearDown()
{
    // Deferred deletes are flushed first so dialogs that deleted themselves on close are destroyed
    // while the server they used still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.reset();
}

TFrm_nadogradnje *TestUpdateDialog::makeDialog(char16_t lng)
{
    auto *dialog = new TFrm_nadogradnje;
    dialog->lng = lng;
    dialog->version = platform::ModuleVersion{1, 3, 0, 327};
    dialog->settings.baseUrl = server->baseUrl();
    // Short time-outs keep a failing request from holding a test for more than about two seconds.
    dialog->settings.requestTimeout = 2s;
    dialog->settings.packageIdleTimeout = 2s;
    // The second path is the file downloadHandsOver expects to find renamed with an .old suffix.
    dialog->programFiles = core::update::ProgramFiles{folder, folder + QStringLiteral("AufzeichnungHeizung")};
    return dialog;
}

void TestUpdateDialog::serveOffer(const QByteArray &packagePath)
{
    // Two CRLF lines: build 328, one above the dialog's 327, and the package address. The join
    // assumes baseUrl ends in a slash, since mid(1) drops the leading one: "/tarvenik/setup.sh"
    // becomes baseUrl + "tarvenik/setup.sh".
    server->answer("/tarvenik/nadogradnja.html", 200, "328\r\n" + server->baseUrl().toUtf8() + packagePath.mid(1) + "\r\n");
    server->answer("/tarvenik/opis.rtf", 200, description);
}

void TestUpdateDialog::languageTexts_data()
{
    // lng is set before show; lngAfter is the value read back after show.
    QTest::addColumn<int>("lng");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button1");
    QTest::addColumn<QString>("button2");
    QTest::addColumn<QString>("versionLine");
    QTest::addColumn<int>("lngAfter");

    QTest::newRow("German") << 103 << "Update" << "Update" << "Weiter ohne Aktualisierung" << "Version: 1.3.0.327" << 103;
    QTest::newRow("Croatian") << 104 << "Nadogradnje programa" << "Nadogradi program" << "Nastavi bez nadogradnje"
                              << "Verzija: 1.3.0.327" << 104;
    // An lng of 0 is expected to read back as 104 and to show the Croatian texts.
    QTest::newRow("unset counts as Croatian") << 0 << "Nadogradnje programa" << "Nadogradi program"
                                              << "Nastavi bez nadogradnje" << "Verzija: 1.3.0.327" << 104;
}

void TestUpdateDialog::languageTexts()
{
    QFETCH(int, lng);
    QFETCH(QString, caption);
    QFETCH(QString, button1);
    QFETCH(QString, button2);
    QFETCH(QString, versionLine);
    QFETCH(int, lngAfter);

    // The dialog is never closed here, so the unique_ptr deletes it directly.
    std::unique_ptr<TFrm_nadogradnje> dialog(makeDialog(char16_t(lng)));
    dialog->show();
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->BitBtn1->text(), button1);
    QCOMPARE(dialog->BitBtn2->text(), button2);
    QCOMPARE(dialog->Label1->text(), versionLine);
    QCOMPARE(int(dialog->lng), lngAfter);
}

void TestUpdateDialog::layout()
{
    std::unique_ptr<TFrm_nadogradnje> dialog(makeDialog());
    dialog->show();
    QCOMPARE(dialog->size(), QSize(561, 534));
    QCOMPARE(dialog->RichEdit1->geometry(), QRect(8, 8, 545, 457));
    QVERIFY(dialog->RichEdit1->isReadOnly());
    QCOMPARE(dialog->ProgressBar1->geometry(), QRect(10, 476, 541, 17));
    QCOMPARE(dialog->Label1->pos(), QPoint(8, 501));
    // As designed, or grown to the left where the style and font need more for a caption.
    const int missing1 = std::max(0, dialog->BitBtn1->sizeHint().width() - 156);
    const int missing2 = std::max(0, dialog->BitBtn2->sizeHint().width() - 173);
    QCOMPARE(dialog->BitBtn1->geometry(), QRect(218 - missing2 - missing1, 501, 156 + missing1, 25));
    QCOMPARE(dialog->BitBtn2->geometry(), QRect(380 - missing2, 501, 173 + missing2, 25));
    // The label must not run under the buttons.
    QVERIFY(dialog->Label1->geometry().right() < dialog->BitBtn1->x());
}

void TestUpdateDialog::noNewerBuildShowsNothing()
{
    // Build 327 equals the dialog's own version, so no offer should appear.
    server->answer("/tarvenik/nadogradnja.html", 200, "327\r\nhttp://h/setup.exe\r\n");
    QPointer<TFrm_nadogradnje> dialog = makeDialog();
    bool shown = false;
    // Any modal dialog is recorded and rejected, so an unexpected offer fails the check instead of
    // blocking the run.
    whenModal<QDialog>([&shown](QDialog *modal) {
        shown = true;
        modal->reject();
    });
    dialog->provjeraverzije(QStringLiteral("tarvenik"), false);
    QVERIFY(!shown);
    QVERIFY(!dialog->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog); // never shown, so still there for the rest of the run
    // Nothing else frees a dialog that was never shown.
    delete dialog.data();
}

void TestUpdateDialog::offerClosesWithoutAction_data()
{
    addWaysToLeave();
}

void TestUpdateDialog::offerClosesWithoutAction()
{
    QFETCH(QString, how);
    serveOffer("/tarvenik/setup.sh");
    // The package is available, so the check below proves that leaving the offer does not fetch
    // it.
    server->answer("/tarvenik/setup.sh", 200, recordingPackage);
    QPointer<TFrm_nadogradnje> dialog = makeDialog();

    QString shownText;
    int shownBar = -1;
    whenModal<TFrm_nadogradnje>([&](TFrm_nadogradnje *modal) {
        shownText = modal->RichEdit1->toPlainText();
        // Read before leaving; zero means nothing was downloaded.
        shownBar = modal->ProgressBar1->value();
        leave(modal, how);
    });
    dialog->provjeraverzije(QStringLiteral("tarvenik"), false);

    QCOMPARE(shownText, QStringLiteral("Neu: Größere Protokolle\n"));
    QCOMPARE(shownBar, 0);
    QVERIFY(!server->wasRequested("/tarvenik/setup.sh"));
    // The program file keeps its content.
    QCOMPARE(readFile(folder + QStringLiteral("AufzeichnungHeizung")), QByteArray("program"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog); // freed once closed
}

void TestUpdateDialog::downloadFailures_data()
{
    QTest::addColumn<int>("lng");
    QTest::addColumn<QByteArray>("packagePath");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("box");   // "error: " an error box, "message: " a plain one

    const QString german = QStringLiteral("error: Update konnte nicht geladen werden!");
    QTest::newRow("empty body, German") << 103 << QByteArray("/tarvenik/setup.sh") << 200 << QByteArray() << german;
    QTest::newRow("empty body, Croatian")
        << 104 << QByteArray("/tarvenik/setup.sh") << 200 << QByteArray()
        << QStringLiteral("error: Došlo je do greške prilikom preuzimanja nadogradnje, program neće biti nadograđen.");
    // A path ending in ".." names no file; the %1 in the expected text becomes the server's base
    // URL in downloadFailures.
    QTest::newRow("unsafe file name: the reason in a plain box")
        << 103 << QByteArray("/tarvenik/..") << 200 << recordingPackage
        << QStringLiteral("message: Die Adresse des Update-Pakets „%1tarvenik/..“ nennt keine Datei, die im Programmordner "
                          "gespeichert werden kann.");
    QTest::newRow("status 404: the client's message in a plain box")
        << 103 << QByteArray("/tarvenik/setup.sh") << 404 << QByteArray() << QStringLiteral("message: HTTP 404 Not Found");
}

void TestUpdateDialog::downloadFailures()
{
    QFETCH(int, lng);
    QFETCH(QByteArray, packagePath);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, box);

    serveOffer(packagePath);
    server->answer(packagePath, status, body);
    QPointer<TFrm_nadogradnje> dialog = makeDialog(char16_t(lng));
    // BitBtn1 starts the download.
    whenModal<TFrm_nadogradnje>([](TFrm_nadogradnje *modal) { QTest::mouseClick(modal->BitBtn1, Qt::LeftButton); });
    dialog->provjeraverzije(QStringLiteral("tarvenik"), false);

    // Exactly one box is expected, with %1 replaced by the server's base URL.
    QCOMPARE(takeBoxes(), QStringList{QString(box).replace(QStringLiteral("%1"), server->baseUrl())});
    // Only the program file remains: no partial package and no .old copy is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("AufzeichnungHeizung")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog); // the dialog closes after the handler in every case
}

void TestUpdateDialog::downloadCanBeCancelled_data()
{
    addWaysToLeave();
}

void TestUpdateDialog::downloadCanBeCancelled()
{
    QFETCH(QString, how);
    // Ten bytes a second: the time-out for a silent server never fires.
    serveOffer("/tarvenik/setup.sh");
    // The headers promise 100000 bytes, far more than the trickle delivers before leave() is
    // called, so the download is still running when the user leaves.
    server->answerEndlessly("/tarvenik/setup.sh", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n#!/bin/sh\n", "#", 100);
    QPointer<TFrm_nadogradnje> dialog = makeDialog();
    // A shorter idle time-out than makeDialog's, which the transfer must outlast without being cut
    // off.
    dialog->settings.packageIdleTimeout = 500ms;
    bool endRequested = false;
    // Replaced so the test can see whether the dialog asks the program to end.
    dialog->endProgram = [&endRequested] { endRequested = true; };

    bool downloadLocked = false;
    bool cancelOffered = false;
    QElapsedTimer clock;
    whenModal<TFrm_nadogradnje>([&](TFrm_nadogradnje *modal) {
        // Parented to the dialog, so the probe is destroyed with it.
        auto *probe = new QTimer(modal);
        QObject::connect(probe, &QTimer::timeout, modal, [&, modal, probe] {
            // Cancelled once the transfer has run for longer than the time-out.
            if (modal->ProgressBar1->value() < 14)
                return;
            probe->stop();
            // During the download BitBtn1 must be disabled and BitBtn2 still enabled.
            downloadLocked = !modal->BitBtn1->isEnabled();
            cancelOffered = modal->BitBtn2->isEnabled();
            leave(modal, how);
        });
        // Polls every 20 ms; the clock starts just before the click that begins the download.
        probe->start(20);
        clock.start();
        QTest::mouseClick(modal->BitBtn1, Qt::LeftButton);
    });
    dialog->provjeraverzije(QStringLiteral("tarvenik"), false);

    // Under five seconds shows the cancel did not wait for the promised 100000 bytes.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(downloadLocked);
    QVERIFY(cancelOffered);
    // No box at all: leaving during a download is not reported as an error.
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join('\n')));
    // A cancelled download must not end the program.
    QVERIFY(!endRequested);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("AufzeichnungHeizung")});
    QCOMPARE(readFile(folder + QStringLiteral("AufzeichnungHeizung")), QByteArray("program"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog); // closed: start-up goes on
}

void TestUpdateDialog::downloadHandsOver()
{
    // The package is saved under its own name in the program folder, checked below.
    const QByteArray packagePath = "/tarvenik/" + recordingPackageName.toUtf8();
    serveOffer(packagePath);
    server->answer(packagePath, 200, recordingPackage);
    QPointer<TFrm_nadogradnje> dialog = makeDialog();
    bool endRequested = false;
    dialog->endProgram = [&endRequested] { endRequested = true; };
    int barMaximum = -1;
    int barValue = -1;
    whenModal<TFrm_nadogradnje>([&](TFrm_nadogradnje *modal) {
        QTest::mouseClick(modal->BitBtn1, Qt::LeftButton);
        // Read straight after the click; the expectations below require the whole package to have
        // arrived by then.
        barMaximum = modal->ProgressBar1->maximum();
        barValue = modal->ProgressBar1->value();
    });
    dialog->provjeraverzije(QStringLiteral("tarvenik"), false);

    QCOMPARE(barMaximum, int(recordingPackage.size()));
    QCOMPARE(barValue, int(recordingPackage.size()));
    QCOMPARE(readFile(folder + recordingPackageName), recordingPackage);
    // The old program is renamed with .old and its original name is freed.
    QCOMPARE(readFile(folder + QStringLiteral("AufzeichnungHeizung.old")), QByteArray("program"));
    QVERIFY(!QFile::exists(folder + QStringLiteral("AufzeichnungHeizung")));
    // Waits up to five seconds for the arguments recorded by the started package, one per line.
    QTRY_COMPARE_WITH_TIMEOUT(recordedArguments(folder), QByteArray("-gm1\n-y\n"), 5000);

    // The program ends once control is back in its main loop, not in a nested one.
    QMessageBox laterBox(QMessageBox::Critical, QStringLiteral("Aufzeichnung Heizung"), QStringLiteral("Can't open database."));
    // Closes the nested box after 400 ms; endProgram must not have fired inside its loop.
    QTimer::singleShot(400, &laterBox, &QMessageBox::accept);
    laterBox.exec();
    QVERIFY(!endRequested);
    // Runs until endRequested is seen by the 10 ms poll, or for at most three seconds.
    QEventLoop mainLoop;
    QTimer::singleShot(3000, &mainLoop, &QEventLoop::quit);
    QTimer poll;
    connect(&poll, &QTimer::timeout, &mainLoop, [&] {
        if (endRequested)
            mainLoop.quit();
    });
    poll.start(10);
    mainLoop.exec();
    QVERIFY(endRequested);
}

TARV_TEST_MAIN(TestUpdateDialog)
#include "test_update_dialog.moc"
