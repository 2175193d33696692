// Packing of record identifiers: every LogData row carries one, the largest part of a long log held in memory.
#include "core/data/packed_record_id.h"

#include <array>

namespace core::data {

namespace {

constexpr qsizetype textSize = 36;

bool isHyphenAt(qsizetype i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// Every row read or stored passes here: a digit's value by table, -1 for
// anything but 0-9 and a-f.
constexpr std::array<qint8, 256> hexValues = [] {
    std::array<qint8, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c)
        values[std::size_t(c)] = qint8(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[std::size_t(c)] = qint8(c - 'a' + 10);
    return values;
}();

// Where the 32 digits stand in the text.
constexpr std::array<quint8, 32> digitPlaces = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12, 14, 15, 16, 17,
                                                19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

} // namespace

bool packRecordId(QByteArrayView text, char *out)
{
    if (text.size() != textSize || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    int invalid = 0;
    for (std::size_t i = 0; i < packedRecordIdSize; ++i) {
        const int high = hexValues[static_cast<unsigned char>(text[digitPlaces[2 * i]])];
        const int low = hexValues[static_cast<unsigned char>(text[digitPlaces[2 * i + 1]])];
        invalid |= high | low;
        out[i] = char(((high & 0x0F) << 4) | (low & 0x0F));
    }
    return invalid >= 0;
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

} // namespace core::data
