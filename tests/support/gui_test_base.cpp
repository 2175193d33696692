// Catches the program's boxes for a GUI test and fails a test function that leaves an error unexamined.
#include "tests/support/gui_test_base.h"

#include "tests/support/modal_watcher.h"
#include "widgets/error_handler.h"

#include <QTest>
#include <utility>

namespace testsupport {

namespace {

// Turns the box's icon into the kind word that starts each caught entry; None and any value the
// switch does not name end as "message".
QString kindOf(widgets::BoxIcon icon)
{
    switch (icon) {
    case widgets::BoxIcon::Error:
        return QStringLiteral("error");
    case widgets::BoxIcon::Warning:
        return QStringLiteral("warning");
    case widgets::BoxIcon::Information:
        return QStringLiteral("information");
    case widgets::BoxIcon::Question:
        return QStringLiteral("question");
    case widgets::BoxIcon::None:
        break;
    }
    return QStringLiteral("message");
}

// Warnings count as errors too, so errors(), takeErrors() and cleanup() treat a warning box
// exactly like an error box.
bool isError(const QString &box)
{
    return box.startsWith(QLatin1String("error: ")) || box.startsWith(QLatin1String("warning: "));
}

// Keeps everything after the first ": ", so a box text that itself holds ": " comes back whole.
QString textOf(const QString &box)
{
    return box.section(QStringLiteral(": "), 1);
}

} // namespace

QStringList GuiTestBase::errors() const
{
    QStringList texts;
    for (const QString &box : m_boxes) {
        if (isError(box))
            texts << textOf(box);
    }
    return texts;
}

QStringList GuiTestBase::takeBoxes()
{
    // Hands back every caught box and leaves the list empty, errors included, so nothing taken
    // here can fail the test in cleanup().
    return std::exchange(m_boxes, {});
}

QStringList GuiTestBase::takeErrors()
{
    const QStringList texts = errors();
    // Drops only the error and warning entries; information, question and message entries stay in
    // boxes().
    m_boxes.removeIf(isError);
    return texts;
}

void GuiTestBase::showRealBoxes()
{
    widgets::setBoxHook({});
}

void GuiTestBase::init()
{
    // Reset for each test function, so boxes and an answer left by the previous function do not
    // carry over.
    m_boxes.clear();
    m_answer = true;
    // m_answer is read when each box comes, so answerQuestions() changes only the answers to later
    // questions.
    widgets::setBoxHook([this](const widgets::ShownBox &box) {
        m_boxes << kindOf(box.icon) + QStringLiteral(": ") + box.text;
        return m_answer;
    });
    setUp();
}

void GuiTestBase::cleanup()
{
    // tearDown() runs while the hook still catches boxes, so errors it shows are counted; the
    // watchers end and the hook is cleared before the leftover errors fail the function.
    tearDown();
    endModalWatchers();
    widgets::setBoxHook({});
    const QStringList left = takeErrors();
    if (!left.isEmpty())
        QFAIL(qPrintable(QStringLiteral("the program showed errors the test did not expect:\n") + left.join('\n')));
}

} // namespace testsupport
