// The poppler tools the PDF tests read the written files with.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace poppler {

// Standard output of a poppler tool; a failing tool ends the test program.
// A tool that does not start is tried once more: under Wine, starting a
// program now and then fails with an internal error while other test
// programs start theirs.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(120000) && process.error() == QProcess::FailedToStart)
        process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qFatal("%s failed (exit code %d, %s): %s", qPrintable(program), process.exitCode(),
               qPrintable(process.errorString()), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page, in reading order or, with layout, as laid out.
inline QString pageText(const QString &path, int page, bool layout = false)
{
    QStringList args{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page)};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    return run(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

} // namespace poppler
