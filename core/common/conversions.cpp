// Regional conversions: a small scanner over the text, and pictures for display.
#include "core/common/conversions.h"

#include "core/common/error.h"

#include <QLocale>

namespace core::common {

namespace {

// Without regard to case; ASCII, as digits and the usual markers are, without a table.
bool sameLetter(QChar a, QChar b)
{
    if (a == b)
        return true;
    if (a.unicode() < 0x80 && b.unicode() < 0x80) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        return lower(a.unicode()) == lower(b.unicode());
    }
    return a.toCaseFolded() == b.toCaseFolded();
}

// A cursor over the text; every scan first passes over blanks, so blanks are
// allowed around every part.
class Scanner {
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
    }

    // An unsigned number. Digits are taken while the value is below 1000, so a
    // number holds at most four significant digits; length counts the digits taken.
    bool number(int &value, int &length)
    {
        skipBlanks();
        qsizetype i = m_pos;
        int n = 0;
        while (i < m_text.size() && m_text.at(i) >= QLatin1Char('0') && m_text.at(i) <= QLatin1Char('9') && n < 1000) {
            n = n * 10 + (m_text.at(i).unicode() - '0');
            ++i;
        }
        if (i == m_pos)
            return false;
        length = int(i - m_pos);
        value = n;
        m_pos = i;
        return true;
    }

    bool number(int &value)
    {
        int length = 0;
        return number(value, length);
    }

    bool character(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // A word compared without regard to case; an empty word never matches.
    bool word(const QString &w)
    {
        if (w.isEmpty())
            return false;
        skipBlanks();
        // Most texts hold no marker at all: a differing first letter says so quickly.
        if (m_text.size() - m_pos < w.size() || !sameLetter(m_text.at(m_pos), w.front()))
            return false;
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) == 0) {
            m_pos += w.size();
            return true;
        }
        return false;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// 0 for AM, 12 for PM, -1 when no marker stands here.
int scanMarker(Scanner &s, const RegionalSettings &rs)
{
    if (s.word(rs.amString) || s.word(QStringLiteral("AM")))
        return 0;
    if (s.word(rs.pmString) || s.word(QStringLiteral("PM")))
        return 12;
    return -1;
}

// 0 to 15 for a decimal or hexadecimal digit, -1 otherwise.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Walks a Windows format picture: runs of a pattern letter are handed to
// letter(), text in single quotes and every other character are copied.
template <typename LetterFn>
QString formatPicture(const QString &picture, const QString &letters, LetterFn letter)
{
    QString out;
    qsizetype i = 0;
    while (i < picture.size()) {
        const QChar c = picture.at(i);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = picture.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype end = close < 0 ? picture.size() : close;
            out += QStringView(picture).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (letters.contains(c)) {
            qsizetype j = i;
            while (j < picture.size() && picture.at(j) == c)
                ++j;
            out += letter(c, int(j - i));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

std::optional<QDate> tryTextToDate(QStringView text, const RegionalSettings &rs, const QDate &today)
{
    Scanner s(text);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!(s.number(n1, l1) && s.character(rs.dateSeparator) && s.number(n2, l2)))
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    // A separator after the second number is either the one before the year
    // or the one trailing separator of a two-number date.
    const bool secondSeparator = s.character(rs.dateSeparator);
    if (secondSeparator && s.number(n3, l3)) {
        int yearLength = 0;
        switch (rs.dateOrder) {
        case platform::DateOrder::MonthDayYear: y = n3; yearLength = l3; m = n1; d = n2; break;
        case platform::DateOrder::DayMonthYear: y = n3; yearLength = l3; m = n2; d = n1; break;
        case platform::DateOrder::YearMonthDay: y = n1; yearLength = l1; m = n2; d = n3; break;
        }
        if (yearLength <= 2) {
            // The hundred years from 50 before to 49 after the current year.
            const int centuryBase = today.year() - 50;
            y += centuryBase / 100 * 100;
            if (y < centuryBase)
                y += 100;
        }
    } else {
        y = today.year();
        if (rs.dateOrder == platform::DateOrder::DayMonthYear) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    if (!secondSeparator || l3 > 0)
        s.character(rs.dateSeparator);
    s.skipBlanks();
    if (!s.atEnd() || y < 1 || !QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

QDate textToDate(QStringView text, const RegionalSettings &rs, const QDate &today)
{
    if (const auto date = tryTextToDate(text, rs, today))
        return *date;
    throw Error(QStringLiteral("'%1' is not a valid date").arg(text));
}

std::optional<QTime> tryTextToTime(QStringView text, const RegionalSettings &rs)
{
    Scanner s(text);
    int baseHour = scanMarker(s, rs);
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!s.number(hour))
        return std::nullopt;
    if (s.character(rs.timeSeparator)) {
        if (!s.number(minute))
            return std::nullopt;
        if (s.character(rs.timeSeparator)) {
            if (!s.number(second))
                return std::nullopt;
            if (s.character(rs.decimalSeparator) && !s.number(msec))
                return std::nullopt;
        }
    }
    if (baseHour < 0)
        baseHour = scanMarker(s, rs);
    if (baseHour >= 0) {
        if (hour == 0 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + baseHour;
    }
    s.skipBlanks();
    if (!s.atEnd() || !QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    return QTime(hour, minute, second, msec);
}

QTime textToTime(QStringView text, const RegionalSettings &rs)
{
    if (const auto time = tryTextToTime(text, rs))
        return *time;
    throw Error(QStringLiteral("'%1' is not a valid time").arg(text));
}

std::optional<qint32> tryTextToInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;
    // The magnitude may reach 2^31 for the most negative value.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text.at(i));
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

QString dateToText(const QDate &date, const RegionalSettings &rs)
{
    if (!date.isValid())
        return QString();
    const QLocale locale = QLocale::system();
    return formatPicture(rs.shortDateFormat, QStringLiteral("dMy"), [&](QChar c, int count) -> QString {
        if (c == QLatin1Char('d')) {
            if (count <= 2)
                return padded(date.day(), count);
            return locale.dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        }
        if (c == QLatin1Char('M')) {
            if (count <= 2)
                return padded(date.month(), count);
            return locale.monthName(date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        }
        if (count <= 2)
            return padded(date.year() % 100, count == 1 ? 1 : 2);
        return padded(date.year(), 4);
    });
}

QString timeToText(const QTime &time, const RegionalSettings &rs)
{
    if (!time.isValid())
        return QString();
    const QString marker = time.hour() < 12 ? rs.amString : rs.pmString;
    return formatPicture(rs.longTimeFormat, QStringLiteral("Hhmst"), [&](QChar c, int count) -> QString {
        const int width = count >= 2 ? 2 : 1;
        switch (c.unicode()) {
        case 'H': return padded(time.hour(), width);
        case 'h': return padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, width);
        case 'm': return padded(time.minute(), width);
        case 's': return padded(time.second(), width);
        default: return count == 1 ? marker.left(1) : marker;
        }
    });
}

} // namespace core::common
