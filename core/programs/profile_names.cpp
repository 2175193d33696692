// Section and key names of profile lines, matched without regard to case.
#include "core/programs/profile_names.h"

namespace core::programs {

QString foldedName(const QString &name)
{
    QString folded;
    folded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        // A surrogate pair is joined into one code point before folding, so characters above
        // U+FFFF fold whole. A lone surrogate is folded by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), name.at(++i).unicode());
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            folded.append(QChar(QChar::highSurrogate(c)));
            folded.append(QChar(QChar::lowSurrogate(c)));
        } else {
            folded.append(QChar(char16_t(c)));
        }
    }
    return folded;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // Without a closing "]" the rest of the line is the name: "[ Main ] x" gives "Main", and so
    // does "[Main".
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

std::optional<QString> keyName(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    // A ";" line is a comment even when it holds "=". The key ends at the first "=", so "a=b=c"
    // has key "a".
    if (trimmed.startsWith(QLatin1Char(';')) || equals < 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

QString valueAsRead(const QString &value)
{
    return value.trimmed();
}

} // namespace core::programs
