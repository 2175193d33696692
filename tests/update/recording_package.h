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
inline const QByteArray commentLine = "rem ";
inline const QByteArray lineEnd = "\r\n";
#else
inline const QString recordingPackageName = QStringLiteral("setup.sh");
inline const QByteArray recordingPackage = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
inline const QByteArray commentLine = "# ";
inline const QByteArray lineEnd = "\n";
#endif

// The recording package grown by comment lines to at least `bytes`, so that it
// arrives in many pieces. The lines stay short: the command interpreter reads
// a batch file's lines into a buffer of about 8000 characters.
inline QByteArray largeRecordingPackage(qsizetype bytes)
{
    QByteArray package = recordingPackage;
    while (package.size() < bytes)
        package += commentLine + QByteArray(1000, 'x') + lineEnd;
    return package;
}

// What the package recorded in folder, with LF line ends, or "<missing>".
inline QByteArray recordedArguments(const QString &folder)
{
    QFile file(folder + QStringLiteral("args.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().replace("\r\n", "\n") : QByteArray("<missing>");
}

} // namespace updatetest
