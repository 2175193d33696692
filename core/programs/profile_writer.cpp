// The profile writer: finds the section and key line by line and changes only what it must.
#include "core/programs/profile_writer.h"

#include "core/common/error.h"
#include "core/programs/profile_text.h"

#include <QDir>
#include <QFile>
#include <QVector>
#include <optional>

namespace core {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

struct Line {
    qsizetype begin;   // first unit of the line
    qsizetype end;     // first unit of its line end (CR LF, LF or a lone CR)
    qsizetype next;    // first unit of the next line
    bool hasLineEnd() const { return next > end; }
};

QVector<Line> splitLines(const ProfileText &text)
{
    QVector<Line> lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i);
        if (unit != u'\n' && unit != u'\r')
            continue;
        const qsizetype end = i;
        if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        lines.append(Line{begin, end, i + 1});
        begin = i + 1;
    }
    if (begin < text.size())
        lines.append(Line{begin, text.size(), text.size()});
    return lines;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a header line "[name]"; empty optional for other lines.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// The key of a "key=value" line as the file spells it; comments (";") are no keys.
std::optional<QString> keyName(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (trimmed.startsWith(QLatin1Char(';')) || equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

} // namespace

QByteArray withProfileString(const QByteArray &file, const QString &section, const QString &key,
                             const QString &value)
{
    QString cleanValue = value;
    cleanValue.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));

    ProfileText text(file);
    const QVector<Line> lines = splitLines(text);
    const auto lineText = [&](qsizetype i) { return text.decode(lines[i].begin, lines[i].end); };

    qsizetype header = -1;
    qsizetype sectionEnd = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lineText(i));
        if (!name)
            continue;
        if (header >= 0) {
            sectionEnd = i;
            break;
        }
        if (sameName(*name, section))
            header = i;
    }

    if (header < 0) {
        const bool unterminated = !lines.isEmpty() && !lines.last().hasLineEnd();
        text.insert(text.size(), (unterminated ? kLineEnd : QString()) + QLatin1Char('[') + section
                                     + QLatin1Char(']') + kLineEnd + key + QLatin1Char('=') + cleanValue + kLineEnd);
        return text.bytes();
    }

    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < sectionEnd; ++i) {
        const QString line = lineText(i);
        if (const auto name = keyName(line); name && sameName(*name, key)) {
            text.replace(lines[i].begin, lines[i].end, *name + QLatin1Char('=') + cleanValue);
            return text.bytes();
        }
        if (!line.trimmed().isEmpty())
            lastFilled = i;
    }

    const Line &after = lines[lastFilled];
    text.insert(after.next, (after.hasLineEnd() ? QString() : kLineEnd) + key + QLatin1Char('=') + cleanValue + kLineEnd);
    return text.bytes();
}

void writeProfileString(const QString &fileName, const QString &section, const QString &key,
                        const QString &value)
{
    const auto refused = [&] {
        return Error(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(fileName)));
    };
    QFile file(fileName);
    QByteArray bytes;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw refused();
        bytes = file.readAll();
        file.close();
    }
    const QByteArray changed = withProfileString(bytes, section, key, value);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw refused();
    if (file.write(changed) != changed.size() || !file.flush())
        throw refused();
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw refused();
}

} // namespace core
