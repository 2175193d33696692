// The default error handler: one error box for everything that event handlers throw.
#include "widgets/error_handler.h"

#include "core/common/error.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

namespace {

// A function-local static, created on the first call; while it holds no function, every box goes
// to the screen.
std::function<bool(const ShownBox &)> &boxHook()
{
    static std::function<bool(const ShownBox &)> hook;
    return hook;
}

// BoxIcon::None, and any value the switch does not name, falls through to NoIcon.
QMessageBox::Icon iconOf(BoxIcon icon)
{
    switch (icon) {
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString errorBoxText(const QString &errorText)
{
    // The check compares one UTF-16 code unit with '.': "Datei fehlt" becomes "Datei fehlt.",
    // while "Ende." and "Halt!" stay as they are, because '!' sorts before '.'. An empty text
    // stays empty.
    if (!errorText.isEmpty() && errorText.back() > QLatin1Char('.'))
        return errorText + QLatin1Char('.');
    return errorText;
}

void showUncaughtError(const QString &errorText)
{
    showErrorBox(errorBoxText(errorText));
}

void showErrorBox(const QString &text)
{
    showMessageBox(QApplication::activeWindow(), text);
}

void showMessageBox(QWidget *parent, const QString &text, BoxIcon icon)
{
    // With the hook set, it receives every box instead of the screen, and its return value is
    // ignored here.
    if (boxHook()) {
        boxHook()(ShownBox{icon, text});
        return;
    }
    QMessageBox box(iconOf(icon), QStringLiteral("Aufzeichnung Heizung"), text, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &text)
{
    if (boxHook())
        return boxHook()(ShownBox{BoxIcon::Question, text});
    QMessageBox box(QMessageBox::Question, QStringLiteral("Aufzeichnung Heizung"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Enter and Esc both answer No, so a slip never confirms.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Answer askYesNoCancel(QWidget *parent, const QString &text)
{
    // Under the hook, only Yes or No can come back, never Cancel.
    if (boxHook())
        return boxHook()(ShownBox{BoxIcon::Question, text}) ? Answer::Yes : Answer::No;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Aufzeichnung Heizung"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Esc, closing the box, and the Cancel button all land here.
    default:
        return Answer::Cancel;
    }
}

void showWarning(const QString &text)
{
    showMessageBox(QApplication::activeWindow(), text, BoxIcon::Warning);
}

void showCurrentException()
{
    try {
        // Rethrows the exception being handled; outside a catch block this calls std::terminate.
        throw;
    } catch (const std::exception &e) {
        showUncaughtError(core::common::errorText(e));
    } catch (...) {
        showUncaughtError(QStringLiteral("Unknown error"));
    }
}

void setBoxHook(std::function<bool(const ShownBox &)> hook)
{
    // Passing an empty function brings the boxes back to the screen.
    boxHook() = std::move(hook);
}

} // namespace widgets
