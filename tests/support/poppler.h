// The poppler tools the PDF tests read the written files with.
#pragma once

#include <QProcess>
#include <QRegularExpression>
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

// The text of one page, laid out, each line's runs of blanks made one.
inline QStringList pageLines(const QString &path, int page)
{
    QStringList lines;
    for (const QString &line : pageText(path, page, true).split(QLatin1Char('\n')))
        lines << line.simplified();
    return lines;
}

// The first page from `from` on whose text holds text; 0 when none does.
inline int pageWith(const QString &path, const QString &text, int from = 1)
{
    for (int page = from; page <= 20; ++page) {
        const QString found = pageText(path, page);
        if (found.contains(text))
            return page;
        if (found.trimmed().isEmpty())
            return 0;
    }
    return 0;
}

// A line that begins with a date, as a table row does.
inline const QRegularExpression datePrefix(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} "));

// The short protocol's daily row of a date as one line: pdftotext puts the
// lines of a two-line message cell above and below the row's other cells, so
// those join the line that starts with the date, upper first.
inline QString dayRow(const QStringList &page, const QString &date)
{
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (!page.at(i).startsWith(date + QLatin1Char(' ')) && page.at(i) != date)
            continue;
        QStringList parts{page.at(i)};
        for (const qsizetype j : {i - 1, i + 1}) {
            const QString &next = page.value(j);
            if (!next.isEmpty() && !next.contains(datePrefix) && !next.startsWith(QLatin1String("(°C)")))
                parts << next;
        }
        return parts.join(QLatin1Char(' '));
    }
    return {};
}

} // namespace poppler
