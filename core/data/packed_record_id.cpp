// Packing of record identifiers: every LogData row carries one, the largest part of a long log held in memory.
#include "core/data/packed_record_id.h"

namespace core {

namespace {

constexpr qsizetype textSize = 36;

bool isHyphenAt(qsizetype i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

bool packRecordId(QByteArrayView text, char *out)
{
    if (text.size() != textSize)
        return false;
    int half = 0;
    for (qsizetype i = 0, digit = 0; i < textSize; ++i) {
        const char c = text[i];
        if (isHyphenAt(i)) {
            if (c != '-')
                return false;
            continue;
        }
        const int value = hexValue(c);
        if (value < 0)
            return false;
        if (digit % 2 == 0)
            half = value;
        else
            out[digit / 2] = char((half << 4) | value);
        ++digit;
    }
    return true;
}

bool packRecordId(QStringView text, char *out)
{
    if (text.size() != textSize)
        return false;
    char latin1[textSize];
    for (qsizetype i = 0; i < textSize; ++i) {
        if (text[i].unicode() > 0x7F)
            return false;
        latin1[i] = char(text[i].unicode());
    }
    return packRecordId(QByteArrayView(latin1, textSize), out);
}

QString unpackRecordId(const char *packed)
{
    static constexpr char16_t digits[] = u"0123456789abcdef";
    QString text(textSize, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0, digit = 0; i < textSize; ++i) {
        if (isHyphenAt(i)) {
            out[i] = u'-';
            continue;
        }
        const auto byte = static_cast<unsigned char>(packed[digit / 2]);
        out[i] = digits[digit % 2 == 0 ? byte >> 4 : byte & 0x0F];
        ++digit;
    }
    return text;
}

} // namespace core
