// The application's default error handler: every error that an event handler does not catch ends here.
#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace app {

// The text the box shows: the error's own text, with "." appended when its
// last character sorts after ".".
QString errorBoxText(const QString &errorText);

// Shows the error box (error icon, OK, titled "Aufzeichnung Heizung") over the
// active window; the program goes on and the active dialog stays open.
void showUncaughtError(const QString &errorText);

// Shows the error of the exception being handled (call inside a catch block).
void showCurrentException();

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

} // namespace app
