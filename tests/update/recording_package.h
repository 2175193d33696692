// A stand-in update package that records how it was started: its arguments, one a line, in args.txt beside it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace updatetest {

#ifdef Q_OS_WIN
// A batch file: the shell's "open" runs it through the command interpreter.
inline const QString recordingPackageName = QStringLiteral("setup.bat");
inline const QByteArray recordingPackage = "@>\"%~dp0args.txt\" echo %1\r\n@>>\"%~dp0args.txt\" echo %2\r\n";
#else
inline const QString recordingPackageName = QStringLiteral("setup.sh");
inline const QByteArray recordingPackage = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
#endif

// What the package recorded in folder, with LF line ends, or "<missing>".
inline QByteArray recordedArguments(const QString &folder)
{
    QFile file(folder + QStringLiteral("args.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace("\r\n", "\n") : QByteArray("<missing>");
}

} // namespace updatetest
