// The program file reader: bounded in size, entries and value lengths, so that a stick cannot flood the program.
#include "core/programs/program_file_reader.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/schema/field_names.h"
#include "core/schema/schema.h"
#include "core/programs/profile_names.h"
#include "core/programs/profile_text.h"
#include "platform/file_kind.h"
#include "platform/file_reading.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace core::programs {

namespace {

// Compared with sameName when a section header is met, so the header is found whatever the case of
// its letters.
const QString kSection = QStringLiteral("ProgramMode");

// The section's keys (folded) with their values, the first line of a key counting.
using Keys = QHash<QString, QString>;

// Compared as they stand with the folded key name; none of the four is the start of another, so at
// most one of them can match a key.
const QStringList kGroupKeys{QStringLiteral("line"), QStringLiteral("duration"), QStringLiteral("temperatures"),
                             QStringLiteral("endtemp")};

// Only "Entries" and the keys of groups that can be programs are kept, so that
// a file full of other keys costs no more than its size.
bool isProgramKey(const QString &folded)
{
    if (folded == QLatin1String("entries"))
        return true;
    for (const QString &word : kGroupKeys) {
        if (!folded.startsWith(word))
            continue;
        // The rest of the key must be the group number: one to four digits with no leading zero,
        // so "Line01" is not a second spelling of "Line1" and toInt cannot overflow;
        // "Duration1000" is kept, "Duration1001" is beyond kMostProgramEntries and is not.
        const QStringView number = QStringView(folded).mid(word.size());
        if (number.isEmpty() || number.size() > 4 || number.front() == QLatin1Char('0'))
            return false;
        for (const QChar c : number) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return number.toInt() <= kMostProgramEntries;
    }
    // A key that starts with none of the group words is dropped.
    return false;
}

// Walks the text line by line and keeps keys only between the [ProgramMode] header and the next
// header of any section; found tells a missing section from an empty one, which gives an empty
// hash.
std::optional<Keys> findSection(QStringView text)
{
    bool inSection = false;
    bool found = false;
    Keys keys;
    qsizetype begin = 0;
    // "<=" lets the text after the last line end, even when empty, be read as a line, so an empty
    // text is one empty line.
    while (begin <= text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(begin, end - begin).toString();
        // CR LF counts as one line end, a lone CR or LF as one; at the text's end, end equals its
        // size, so begin passes it and the loop stops.
        begin = end + (end + 1 < text.size() && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n') ? 2 : 1);
        if (const auto section = sectionName(line)) {
            // The first header after the section ends the walk, so a later second [ProgramMode] is
            // never read.
            if (inSection)
                break;
            // A header of another section before ours leaves inSection false, so that section's
            // keys are skipped.
            inSection = found = sameName(*section, kSection);
            continue;
        }
        if (!inSection)
            continue;
        const auto key = keyName(line);
        if (!key)
            continue;
        const QString folded = foldedName(*key);
        // The first line of a key wins; its value is what follows the first "=" in the line, as
        // valueAsRead gives it.
        if (isProgramKey(folded) && !keys.contains(folded))
            keys.insert(folded, valueAsRead(line.mid(line.indexOf(QLatin1Char('=')) + 1)));
    }
    if (!found)
        return std::nullopt;
    return keys;
}

// A missing key reads as an empty text; a value longer than the field's size in the Programs
// schema fails the whole read, naming the key as built, such as "Line3".
QString textValue(const Keys &keys, const QString &key, const QString &field)
{
    const QString value = keys.value(foldedName(key));
    const int size = schema::programs().field(field).size;
    if (value.size() > size)
        throw common::Error(QStringLiteral("Der Wert von %1 ist länger als %2 Zeichen.").arg(key).arg(size));
    return value;
}

// An empty or missing value gives no number; a failing value is told apart by the pattern as a
// number too large for an int or as no number, and the message shows only its first 20 characters.
std::optional<int> numberValue(const Keys &keys, const QString &key)
{
    const QString value = keys.value(foldedName(key));
    if (value.isEmpty())
        return std::nullopt;
    const auto number = common::tryTextToInt(value);
    if (number)
        return *number;
    // Digits past the range of a whole number are a number all the same: say what is wrong with it.
    static const QRegularExpression digits(QStringLiteral("^\\s*[+-]?\\d+$"));
    if (digits.match(value).hasMatch())
        throw common::Error(QStringLiteral("Der Wert von %1 liegt außerhalb des Zahlenbereichs (-2147483648 bis 2147483647): „%2“.")
                        .arg(key, value.left(20)));
    throw common::Error(QStringLiteral("Der Wert von %1 ist keine ganze Zahl: „%2“.").arg(key, value.left(20)));
}

// A missing Entries key and an Entries value that is empty or not a count get different messages;
// 0 is a valid count and gives no programs.
int entries(const Keys &keys)
{
    const QString value = keys.value(foldedName(QStringLiteral("Entries")));
    if (!keys.contains(foldedName(QStringLiteral("Entries"))))
        throw common::Error(QStringLiteral("Der Abschnitt [ProgramMode] hat keinen Schlüssel Entries."));
    const auto count = common::tryTextToInt(value);
    if (!count || *count < 0 || *count > kMostProgramEntries)
        throw common::Error(QStringLiteral("Entries „%1“ ist keine Programmanzahl zwischen 0 und %2.")
                        .arg(value.left(20), QString::number(kMostProgramEntries)));
    return *count;
}

} // namespace

QList<ProgramValues> parseProgramFile(const QByteArray &bytes)
{
    // readProgramFile reads one byte more than the limit, so an oversized file arrives here with
    // kLargestProgramFile + 1 bytes and is refused; the message shows the limit as 4 MB.
    if (bytes.size() > kLargestProgramFile)
        throw common::Error(QStringLiteral("Die Datei ist größer als %1 MB und keine Programmdatei.")
                        .arg(kLargestProgramFile / (1024 * 1024)));
    const ProfileText profile(bytes);
    const QString text = profile.decode(0, profile.size());
    // A NUL character after decoding marks binary content rather than text.
    if (text.contains(QChar(u'\0')))
        throw common::Error(QStringLiteral("Die Datei ist keine Textdatei."));
    const auto keys = findSection(text);
    if (!keys)
        throw common::Error(QStringLiteral("Die Datei hat keinen Abschnitt [ProgramMode]."));
    const int count = entries(*keys);
    QList<ProgramValues> programs;
    // count is at most kMostProgramEntries, so the file cannot make this reservation large.
    programs.reserve(count);
    for (int n = 1; n <= count; ++n) {
        const QString number = QString::number(n);
        const QString line = QStringLiteral("Line") + number;
        const QString duration = QStringLiteral("Duration") + number;
        const QString temperatures = QStringLiteral("Temperatures") + number;
        const QString endTemp = QStringLiteral("EndTemp") + number;
        // A group needs at least one of its four keys: a group with only "Duration2" still yields
        // a program, with an empty name and sequence and no end temperature.
        bool anyKey = false;
        for (const QString &key : {line, duration, temperatures, endTemp})
            anyKey = anyKey || keys->contains(foldedName(key));
        if (!anyKey)
            throw common::Error(QStringLiteral("Programm %1 von %2 fehlt in der Datei.").arg(n).arg(count));
        // Braced initialisers are evaluated left to right, so a group with several bad values
        // reports its name first, then days, sequence and end temperature.
        programs.append(ProgramValues{textValue(*keys, line, schema::fields::program_name), numberValue(*keys, duration),
                                      textValue(*keys, temperatures, schema::fields::sequence), numberValue(*keys, endTemp)});
    }
    return programs;
}

QList<ProgramValues> readProgramFile(const QString &fileName)
{
    // Only a folder, device or pipe is refused before reading; a missing file goes on to
    // readWholeFile.
    if (platform::fileKind(fileName) != platform::FileKind::Regular && platform::fileKind(fileName) != platform::FileKind::Missing)
        throw common::Error(QStringLiteral("%1 kann nicht gelesen werden: das ist keine Datei, sondern ein Ordner, ein Gerät oder eine Pipe.")
                        .arg(QDir::toNativeSeparators(fileName)));
    QByteArray bytes;
    QString reason;
    // One byte more than allowed tells a file that is too large from one that just fits.
    if (!platform::readWholeFile(fileName, bytes, reason, kLargestProgramFile + 1))
        throw common::Error(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(QDir::toNativeSeparators(fileName), reason));
    // Every parse error is put after the file's native path, so each message names the file.
    try {
        return parseProgramFile(bytes);
    } catch (const common::Error &e) {
        throw common::Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), e.text()));
    }
}

} // namespace core::programs
