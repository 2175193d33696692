// A test program that must fail: the GUI test base fails a test function that leaves an error box unexamined and passes one that takes it.
#include "tests/support/gui_test_base.h"
#include "widgets/error_handler.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QTest>

class ProbeGuiTestBase : public testsupport::GuiTestBase {
    Q_OBJECT
private slots:
    void leavesAnError() { widgets::showUncaughtError(QStringLiteral("Fehler ohne Blick")); }

    void takesItsError()
    {
        widgets::showErrorBox(QStringLiteral("Fehler mit Blick"));
        widgets::showMessageBox(nullptr, QStringLiteral("Gespeichert."), widgets::BoxIcon::Information);
        QCOMPARE(takeErrors(), QStringList{QStringLiteral("Fehler mit Blick")});
    }

    void answersQuestions()
    {
        QVERIFY(widgets::askYesNo(nullptr, QStringLiteral("Löschen?")));
        answerQuestions(false);
        QVERIFY(!widgets::askYesNo(nullptr, QStringLiteral("Löschen?")));
        QCOMPARE(takeBoxes(), QStringList({"question: Löschen?", "question: Löschen?"}));
    }
};

TARV_TEST_MAIN(ProbeGuiTestBase)
#include "probe_gui_test_base.moc"
