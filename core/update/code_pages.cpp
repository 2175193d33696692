// Single-byte Windows code pages for the RTF reader's \'hh escapes.
#include "core/update/code_pages.h"

#include <QStringDecoder>

namespace core::update {

namespace {

// Upper halves (0x80..0xFF) of the two code pages the descriptions are written
// in (German and Croatian); built in so that decoding does not depend on the
// codecs a Qt build happens to carry.
constexpr char16_t cp1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// 1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t cp1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Each byte yields exactly one UTF-16 unit, which is why the reserve is exact. Bytes below 0x80
// map to themselves. For 1250 every upper byte goes through cp1250. Any other page value is read
// as 1252: bytes 0x80..0x9F come from cp1252 and bytes 0xA0..0xFF become their own code point, so
// 0xE4 becomes U+00E4.
QString decodeTable(const QByteArray &bytes, int codePage)
{
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            text.append(QChar(b));
        else if (codePage == 1250)
            text.append(QChar(cp1250[b - 0x80]));
        else if (b < 0xA0)
            text.append(QChar(cp1252[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

} // namespace

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    if (codePage == 1250 || codePage == 1252)
        return decodeTable(bytes, codePage);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    // Other pages are tried under two names, first "windows-N" and then "cpN", for instance
    // "windows-1251" then "cp1251"; the first decoder Qt accepts does the work.
    for (const char *prefix : {"windows-", "cp"}) {
        QStringDecoder decoder((prefix + QByteArray::number(codePage)).constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // A page that Qt knows under neither name falls back to the built-in 1252 reading instead of
    // failing.
    return decodeTable(bytes, 1252);
}

int codePageOfCharset(int charset, int documentCodePage)
{
    // Only the listed charset values have a fixed page. Charset 0 always yields 1252 whatever the
    // document's page, and any unlisted value yields documentCodePage. For example 238 gives 1250,
    // which decodeCodePage then reads from the built-in table.
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 0: return 1252;
    default: return documentCodePage;
    }
}

} // namespace core::update
