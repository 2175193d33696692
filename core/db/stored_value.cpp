// Stored dates and times, written and read back in the one form the file holds.
#include "core/db/stored_value.h"

#include "core/common/conversions.h"
#include "core/db/connection.h"

#include <cstring>
#include <initializer_list>

namespace core::db {

namespace {

// Every stored row passes through here, and every row of a long log is read
// back through here when it opens: formatted and parsed by hand, not through
// the general date and time formatting. Writes value as width digits, with
// leading zeros, and returns the end.
char16_t *writeDigits(char16_t *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return out + width;
}

struct DigitField {
    int value;
    int width;
};

StoredText joinedDigits(std::initializer_list<DigitField> fields, char16_t separator)
{
    StoredText text;
    char16_t *out = text.chars;
    for (const DigitField &field : fields) {
        if (out != text.chars)
            *out++ = separator;
        out = writeDigits(out, field.value, field.width);
    }
    text.size = out - text.chars;
    return text;
}

// The file hands its text over as UTF-8: the usual forms are read from its
// bytes without making a string, any other through Qt's ISO parsing.
int digitsAt(QByteArrayView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

QDate readDate(QByteArrayView text)
{
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
        if (date.isValid())
            return date;
    }
    return QDate::fromString(QString::fromUtf8(text.size() > 10 ? text.first(10) : text), Qt::ISODate);
}

QTime readTime(QByteArrayView text)
{
    if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
        const QTime time(digitsAt(text, 0, 2), digitsAt(text, 3, 2), digitsAt(text, 6, 2));
        if (time.isValid())
            return time;
    }
    return QTime::fromString(QString::fromUtf8(text), Qt::ISODateWithMs);
}

} // namespace

void writeUtf8(QByteArray &out, QStringView text)
{
    const qsizetype n = text.size();
    out.resize(n);
    char *bytes = out.data();
    const char16_t *in = text.utf16();
    // Four characters at a time while they are ASCII; the rest one by one.
    qsizetype i = 0;
    for (quint64 four; i + 4 <= n; i += 4) {
        std::memcpy(&four, in + i, sizeof four);
        if (four & 0xFF80FF80FF80FF80u)
            break;
        for (int k = 0; k < 4; ++k)
            bytes[i + k] = char(four >> (16 * k));
    }
    for (; i < n; ++i) {
        if (in[i] >= 0x80) {
            out = text.toUtf8();
            return;
        }
        bytes[i] = char(in[i]);
    }
}

StoredText storedDate(const QDate &date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (!date.isValid() || year < 1 || year > 9999)
        return {};
    return joinedDigits({{year, 4}, {month, 2}, {day, 2}}, u'-');
}

StoredText storedTime(const QTime &time)
{
    const int msec = time.msec();
    StoredText text = joinedDigits({{time.hour(), 2}, {time.minute(), 2}, {time.second(), 2}}, u':');
    if (msec) {
        text.chars[text.size++] = u'.';
        text.size = writeDigits(text.chars + text.size, msec, 3) - text.chars;
    }
    return text;
}

QDate readStoredDate(const Statement &stmt, int column)
{
    return stmt.isNull(column) ? QDate() : readDate(stmt.utf8(column));
}

QTime readStoredTime(const Statement &stmt, int column)
{
    return stmt.isNull(column) ? QTime() : readTime(stmt.utf8(column));
}

} // namespace core::db
