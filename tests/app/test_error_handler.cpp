// The default error handler: the text rule and errors thrown from event handlers.
#include "app/application.h"
#include "core/common/error.h"
#include "tests/common/test_support.h"
#include "widgets/error_handler.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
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
        widgets::setErrorBoxHook([&](const QString &t) { shown << t; });
        QPushButton button;
        connect(&button, &QPushButton::clicked, [] { widgets::guarded([] { throw core::Error(QStringLiteral("Fehler im Ereignis")); }); });
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(shown, QStringList({"Fehler im Ereignis.", "Fehler im Ereignis."}));
        widgets::setErrorBoxHook({});
    }

    void theRealBoxHasErrorIconOkAndTheTitle()
    {
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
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
    app::Application application(argc, argv);
    TestErrorHandler test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_error_handler.moc"
