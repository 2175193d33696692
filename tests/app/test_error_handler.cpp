// The default error handler and the program's boxes: the text rule, errors thrown from event handlers, the one hook every box reaches.
#include "app/application.h"
#include "core/common/error.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_main.h"
#include "tests/support/test_support.h"
#include "widgets/error_handler.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

class TestErrorHandler : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::useGermanSettings(); }

    void textRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a full stop") << "Datei fehlt" << "Datei fehlt.";
        QTest::newRow("full stop stays single") << "Datei fehlt." << "Datei fehlt.";
        QTest::newRow("exclamation mark sorts before '.'") << "Achtung!" << "Achtung!";
        QTest::newRow("closing parenthesis sorts before '.'") << "Fehler (3)" << "Fehler (3)";
        QTest::newRow("quote sorts before '.'") << "'x' is not a valid date'" << "'x' is not a valid date'";
        QTest::newRow("colon sorts after '.'") << "Ursache:" << "Ursache:.";
        QTest::newRow("digit sorts after '.'") << "List index out of bounds (0" << "List index out of bounds (0.";
        QTest::newRow("umlaut sorts after '.'") << "Gerät" << "Gerät.";
        QTest::newRow("empty") << "" << "";
    }

    void textRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(widgets::errorBoxText(text), shown);
    }

    void errorsFromEventHandlersReachTheBoxAndTheProgramGoesOn()
    {
        QStringList shown;
        widgets::setBoxHook([&](const widgets::ShownBox &box) {
            shown << box.text;
            return true;
        });
        QPushButton button;
        connect(&button, &QPushButton::clicked, [] { widgets::guarded([] { throw core::common::Error(QStringLiteral("Fehler im Ereignis")); }); });
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(shown, QStringList({"Fehler im Ereignis.", "Fehler im Ereignis."}));
        widgets::setBoxHook({});
    }

    // Every box of the program reaches the one hook, with its icon; a
    // question gets the hook's answer.
    void everyBoxReachesTheHook_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("result");
        const auto icon = [](widgets::BoxIcon i) { return int(i); };
        QTest::newRow("uncaught error") << 0 << icon(widgets::BoxIcon::Error) << true << true;
        QTest::newRow("a handler's error box") << 1 << icon(widgets::BoxIcon::Error) << true << true;
        QTest::newRow("warning") << 2 << icon(widgets::BoxIcon::Warning) << true << true;
        QTest::newRow("information") << 3 << icon(widgets::BoxIcon::Information) << true << true;
        QTest::newRow("a box without icon") << 4 << icon(widgets::BoxIcon::None) << true << true;
        QTest::newRow("question answered Ja") << 5 << icon(widgets::BoxIcon::Question) << true << true;
        QTest::newRow("question answered Nein") << 5 << icon(widgets::BoxIcon::Question) << false << false;
    }

    void everyBoxReachesTheHook()
    {
        QFETCH(int, which);
        QFETCH(int, icon);
        QFETCH(bool, answer);
        QFETCH(bool, result);
        QList<widgets::ShownBox> shown;
        widgets::setBoxHook([&](const widgets::ShownBox &box) {
            shown << box;
            return answer;
        });
        const QString text = QStringLiteral("Text");
        bool answered = true;
        switch (which) {
        case 0: widgets::showUncaughtError(text); break;
        case 1: widgets::showErrorBox(text); break;
        case 2: widgets::showWarning(text); break;
        case 3: widgets::showMessageBox(nullptr, text, widgets::BoxIcon::Information); break;
        case 4: widgets::showMessageBox(nullptr, text, widgets::BoxIcon::None); break;
        default: answered = widgets::askYesNo(nullptr, text); break;
        }
        widgets::setBoxHook({});
        QCOMPARE(shown.size(), 1);
        QCOMPARE(int(shown.first().icon), icon);
        QCOMPARE(shown.first().text, which == 0 ? QStringLiteral("Text.") : text);
        QCOMPARE(answered, result);
    }

    void theRealBoxHasErrorIconOkAndTheTitle()
    {
        testsupport::whenModal<QMessageBox>([](QMessageBox *box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Aufzeichnung Heizung"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->text(), QStringLiteral("kaputt."));
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        widgets::showUncaughtError(QStringLiteral("kaputt"));
    }
};

int main(int argc, char **argv)
{
    int result = 0;
    {
        app::Application application(argc, argv);
        TestErrorHandler test;
        result = QTest::qExec(&test, argc, argv);
    }
    platform::endProcess(result);
}
#include "test_error_handler.moc"
