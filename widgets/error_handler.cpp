// The default error handler: one error box for everything that event handlers throw.
#include "widgets/error_handler.h"

#include "core/common/error.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

namespace {

std::function<void(const QString &)> &boxHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

QString errorBoxText(const QString &errorText)
{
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
    if (boxHook()) {
        boxHook()(text);
        return;
    }
    showMessageBox(QApplication::activeWindow(), text);
}

void showMessageBox(QWidget *parent, const QString &text, BoxIcon icon)
{
    const QMessageBox::Icon shown = icon == BoxIcon::Error         ? QMessageBox::Critical
                                    : icon == BoxIcon::Information ? QMessageBox::Information
                                    : icon == BoxIcon::Warning     ? QMessageBox::Warning
                                                                   : QMessageBox::NoIcon;
    QMessageBox box(shown, QStringLiteral("Aufzeichnung Heizung"), text, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Aufzeichnung Heizung"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void showWarning(const QString &text)
{
    if (boxHook()) {
        boxHook()(text);
        return;
    }
    showMessageBox(QApplication::activeWindow(), text, BoxIcon::Warning);
}

void showCurrentException()
{
    try {
        throw;
    } catch (const std::exception &e) {
        showUncaughtError(core::errorText(e));
    } catch (...) {
        showUncaughtError(QStringLiteral("Unknown error"));
    }
}

void setErrorBoxHook(std::function<void(const QString &)> hook)
{
    boxHook() = std::move(hook);
}

} // namespace widgets
