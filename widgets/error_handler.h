// The application's default error handler: every error that an event handler does not catch ends here.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace widgets {

// The text the box shows: the error's own text, with "." appended when its
// last character sorts after ".".
QString errorBoxText(const QString &errorText);

// Shows the error box (error icon, OK, titled "Aufzeichnung Heizung") over the
// active window; the program goes on and the active dialog stays open.
void showUncaughtError(const QString &errorText);

// An error box (error icon, OK, titled "Aufzeichnung Heizung") with the text as
// it stands; for handlers that guard their own work.
void showErrorBox(const QString &text);

// The program's one message box: titled "Aufzeichnung Heizung", an OK button,
// over parent. Handlers that report their own outcome choose the icon; the
// question's icon is askYesNo's.
enum class BoxIcon { Error, Information, Warning, None, Question };
void showMessageBox(QWidget *parent, const QString &text, BoxIcon icon = BoxIcon::Error);

// The program's one question: titled "Aufzeichnung Heizung", "Ja" and "Nein"
// with "Nein" as default and for Esc, over parent. True when the user says "Ja".
bool askYesNo(QWidget *parent, const QString &text);

// The question before closing over unstored input: "Ja", "Nein" and
// "Abbrechen", with "Abbrechen" as default and for Esc, so that a slip keeps
// the input. Under the test hook, "Ja" or "Nein" as the hook answers.
enum class Answer { Yes, No, Cancel };
Answer askYesNoCancel(QWidget *parent, const QString &text);

// A warning box over the active window for what the user must read while the
// work goes on (a failed backup, a journal set aside); the test hook below
// receives it as well.
void showWarning(const QString &text);

// Shows the error of the exception being handled (call inside a catch block).
void showCurrentException();

// A box as the program is about to show it.
struct ShownBox {
    BoxIcon icon = BoxIcon::Error;
    QString text;
};
// Tests: every box of the program (error boxes, warnings, message boxes and
// questions) goes to hook instead of the screen, so that a test catches them
// all the same way; for a question, hook gives the user's answer ("Ja": true).
// An empty function shows the boxes again.
void setBoxHook(std::function<bool(const ShownBox &)> hook);

// Runs an event handler; whatever it throws goes to the default error handler.
// Connect slots through this: Qt does not let exceptions pass through its event loop.
template <typename F>
void guarded(F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        showCurrentException();
    }
}

} // namespace widgets
