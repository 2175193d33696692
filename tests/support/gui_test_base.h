// The base of the GUI tests: every box the program shows is caught through the box hook, and a test function that leaves an error box unexamined fails.
#pragma once

#include <QObject>
#include <QStringList>

namespace testsupport {

// Derived tests set up in setUp() and tear down in tearDown() (the base owns
// init() and cleanup()). Boxes are kept as "<kind>: <text>", the kind one of
// error, warning, information, question and message (no icon).
class GuiTestBase : public QObject {
    Q_OBJECT

protected:
    virtual void setUp() {}
    virtual void tearDown() {}

    // Every box since the test function began that has not been taken.
    const QStringList &boxes() const { return m_boxes; }
    // The texts of its error boxes and warnings.
    QStringList errors() const;
    // A test that expects boxes takes them; what it takes no longer fails it.
    QStringList takeBoxes();
    QStringList takeErrors();
    // How the program's questions are answered from now on ("Ja": true); "Ja" at the start of each test function.
    void answerQuestions(bool yes) { m_answer = yes; }
    // The program's boxes are shown for real for the rest of the test
    // function, for a test of the box itself (catch it with whenModal).
    void showRealBoxes();

private slots:
    void init();
    void cleanup();

private:
    QStringList m_boxes;
    bool m_answer = true;
};

} // namespace testsupport
