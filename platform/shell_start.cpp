// Starting a program file through the shell (Windows) or as a detached process (elsewhere).
#include "platform/shell_start.h"

#include "platform/system_message.h"

#ifdef Q_OS_WIN
#include <QDir>
#include <windows.h>
#include <shellapi.h>
#else
#include <QFile>
#include <QProcess>
#endif

namespace platform {

bool shellStart(const QString &file, const QString &parameters, QString &errorText)
{
#ifdef Q_OS_WIN
    const QString nativeFile = QDir::toNativeSeparators(file);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(nativeFile.utf16()),
                      reinterpret_cast<LPCWSTR>(parameters.utf16()), nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return true;
    errorText = QStringLiteral("Cannot start \"%1\". %2").arg(nativeFile, systemMessage(GetLastError()));
    return false;
#else
    // The nearest POSIX equivalent of the shell's "open" for a program: a
    // downloaded file carries no execute permission, so it is given one first.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser
                                    | QFile::ExeGroup | QFile::ExeOther);
    QProcess process;
    process.setProgram(file);
    process.setArguments(QProcess::splitCommand(parameters));
    if (process.startDetached())
        return true;
    errorText = QStringLiteral("Cannot start \"%1\". %2").arg(file, process.errorString());
    return false;
#endif
}

} // namespace platform
