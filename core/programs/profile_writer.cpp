// The profile writer: finds the section once, indexes its keys, and copies the file with the changes in one pass.
#include "core/programs/profile_writer.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/programs/profile_names.h"
#include "core/programs/profile_text.h"
#include "platform/replacement_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QVector>
#include <optional>

namespace core::programs {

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

// The structure characters are one unit in every encoding: a line without the
// unit cannot hold the character, and need not be decoded to know it.
bool holdsUnit(const ProfileText &text, const Line &line, char16_t unit)
{
    for (qsizetype i = line.begin; i < line.end; ++i) {
        if (text.at(i) == unit)
            return true;
    }
    return false;
}

bool isBlank(const ProfileText &text, const Line &line)
{
    for (qsizetype i = line.begin; i < line.end; ++i) {
        const char16_t unit = text.at(i);
        if (unit > u' ' && unit < 0x7F)
            return false;
    }
    return text.decode(line.begin, line.end).trimmed().isEmpty();
}

QString cleaned(const QString &value)
{
    QString clean = value;
    clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return clean;
}

// The section's keys as the file holds them, and where new keys go.
struct Section {
    qsizetype header = -1;         // line of "[name]"; -1: not in the file
    qsizetype lastFilled = -1;     // new keys follow this line
    QHash<QString, qsizetype> keys; // folded name -> first line holding it
};

Section findSection(const ProfileText &text, const QVector<Line> &lines, const QString &name)
{
    Section section;
    qsizetype i = 0;
    for (; i < lines.size(); ++i) {
        if (!holdsUnit(text, lines[i], u'['))
            continue;
        const auto header = sectionName(text.decode(lines[i].begin, lines[i].end));
        if (header && sameName(*header, name)) {
            section.header = section.lastFilled = i;
            break;
        }
    }
    if (section.header < 0)
        return section;
    for (++i; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (holdsUnit(text, line, u'[') && sectionName(text.decode(line.begin, line.end)))
            break;
        if (holdsUnit(text, line, u'=')) {
            // The first line of a key is the one that counts.
            if (const auto key = keyName(text.decode(line.begin, line.end))) {
                const QString folded = foldedName(*key);
                if (!section.keys.contains(folded))
                    section.keys.insert(folded, i);
            }
        }
        if (!isBlank(text, line))
            section.lastFilled = i;
    }
    return section;
}

// Keys added by this change, in the order in which they were first set.
class AddedKeys {
public:
    void set(const ProfileText &text, const QString &key, const QString &value)
    {
        const auto found = m_index.constFind(foldedName(key));
        if (found != m_index.cend()) {
            // Replaced as a line of the file: under the name a reader sees.
            m_lines[found->line] = {found->name, value};
            return;
        }
        m_lines.append({key, value});
        // A later entry finds this key as a reader of the written line would.
        if (const auto name = keyName(text.roundTrip(key + QLatin1Char('=') + value)))
            m_index.insert(foldedName(*name), Written{m_lines.size() - 1, *name});
    }

    bool isEmpty() const { return m_lines.isEmpty(); }

    void append(const ProfileText &text, QByteArray &out) const
    {
        for (const auto &[key, value] : m_lines)
            text.appendText(out, key + QLatin1Char('=') + value + kLineEnd);
    }

private:
    struct Written {
        qsizetype line;
        QString name;
    };
    QList<std::pair<QString, QString>> m_lines;
    QHash<QString, Written> m_index;
};

} // namespace

QByteArray withProfileString(const QByteArray &file, const QString &section, const QString &key,
                             const QString &value)
{
    return withProfileStrings(file, section, {ProfileEntry{key, value}});
}

QByteArray withProfileStrings(const QByteArray &file, const QString &section, const QList<ProfileEntry> &entries)
{
    const ProfileText text(file);
    const QVector<Line> lines = splitLines(text);
    const Section found = findSection(text, lines, section);

    QByteArray out;
    out.reserve(file.size() + 64 * entries.size() + section.size() + 8);
    out += text.mark();

    if (found.header < 0) {
        text.appendUnits(out, 0, text.size());
        if (!entries.isEmpty() && !lines.isEmpty() && !lines.last().hasLineEnd())
            text.appendText(out, kLineEnd);
        const QString header = QLatin1Char('[') + section + QLatin1Char(']');
        // A section name that the file's encoding cannot hold is not found
        // again: every key then opens a section of its own.
        const auto written = sectionName(text.roundTrip(header));
        const bool findable = written && sameName(*written, section);
        AddedKeys added;
        for (const ProfileEntry &entry : entries) {
            if (findable) {
                added.set(text, entry.key, cleaned(entry.value));
                continue;
            }
            text.appendText(out, header + kLineEnd + entry.key + QLatin1Char('=') + cleaned(entry.value) + kLineEnd);
        }
        if (!added.isEmpty()) {
            text.appendText(out, header + kLineEnd);
            added.append(text, out);
        }
        out += text.oddByte();
        return out;
    }

    QMap<qsizetype, QString> replaced; // line -> its new text, without the line end
    AddedKeys added;
    for (const ProfileEntry &entry : entries) {
        const QString value = cleaned(entry.value);
        const auto line = found.keys.constFind(foldedName(entry.key));
        if (line == found.keys.cend()) {
            added.set(text, entry.key, value);
            continue;
        }
        const Line &at = lines[line.value()];
        replaced[line.value()] = *keyName(text.decode(at.begin, at.end)) + QLatin1Char('=') + value;
    }

    // Replaced lines are key lines, so they lie at or before the last filled line.
    const Line &last = lines[found.lastFilled];
    qsizetype copied = 0;
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it) {
        const Line &line = lines[it.key()];
        text.appendUnits(out, copied, line.begin);
        text.appendText(out, it.value());
        copied = line.end;
    }
    text.appendUnits(out, copied, last.next);
    if (!added.isEmpty()) {
        if (!last.hasLineEnd())
            text.appendText(out, kLineEnd);
        added.append(text, out);
    }
    text.appendUnits(out, last.next, text.size());
    out += text.oddByte();
    return out;
}

void writeProfileStrings(const QString &fileName, const QString &section, const QList<ProfileEntry> &entries)
{
    const auto refused = [&](const QString &reason) {
        const QString text = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(fileName));
        return common::Error(reason.isEmpty() ? text : text + QStringLiteral(". ") + reason);
    };
    // A pipe would block the export, a device swallow the programs, and the
    // database or the programs must never turn into a program file.
    const QString refusal = common::outputTargetRefusal(fileName);
    if (!refusal.isEmpty())
        throw refused(refusal);
    const QFileInfo info(fileName);
    QString target = fileName;
    QByteArray bytes;
    if (info.exists()) {
        if (info.isSymLink())
            target = info.canonicalFilePath();
        // Opened for writing too, so that a write-protected file is refused as before.
        QFile file(target);
        if (!file.open(QIODevice::ReadWrite))
            throw refused(file.errorString());
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw refused(file.errorString());
    }
    const QByteArray changed = withProfileStrings(bytes, section, entries);
    platform::ReplacementFile replacement(target);
    QString reason;
    if (!replacement.open(reason) || !replacement.write(changed.constData(), changed.size(), reason)
        || !replacement.commit(reason))
        throw refused(reason);
}

void writeProfileString(const QString &fileName, const QString &section, const QString &key,
                        const QString &value)
{
    writeProfileStrings(fileName, section, {ProfileEntry{key, value}});
}

} // namespace core::programs
