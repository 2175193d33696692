// Windows code pages: built-in tables for 1250 and 1252, the system's conversion on Windows, Qt's converters elsewhere.
#include "platform/code_pages.h"

#include <algorithm>
#include <array>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace platform {

namespace {

using Table = std::array<char16_t, 256>;

// All 256 bytes: Latin-1, with the code page's own characters from 80 on.
template <std::size_t N>
constexpr Table latin1With(const char16_t (&from80)[N])
{
    Table table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = char16_t(b);
    for (std::size_t i = 0; i < N; ++i)
        table[0x80 + i] = from80[i];
    return table;
}

// Central European (the Croatian descriptions); 81, 83, 88, 90 and 98 are undefined.
constexpr char16_t cp1250From80[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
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

// Western European, German; it differs from Latin-1 only in 80..9F, where
// 81, 8D, 8F, 90 and 9D are undefined.
constexpr char16_t cp1252From80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr Table kCp1250 = latin1With(cp1250From80);
constexpr Table kCp1252 = latin1With(cp1252From80);

const Table *builtInTable(int codePage)
{
    switch (codePage) {
    case 1250: return &kCp1250;
    case 1252: return &kCp1252;
    default: return nullptr;
    }
}

QString decodeTable(QByteArrayView bytes, const Table &table)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes)
        *out++ = table[static_cast<unsigned char>(byte)];
    return text;
}

// The number of UTF-16 units of the character at i: two for a surrogate pair.
qsizetype characterLength(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

// One character at a time, "?" for each that does not fit (a surrogate pair is one character).
template <typename EncodeOne>
QByteArray encodeEachCharacter(const QString &text, EncodeOne encodeOne)
{
    QByteArray bytes;
    for (qsizetype i = 0, n = 0; i < text.size(); i += n) {
        n = characterLength(text, i);
        const std::optional<QByteArray> encoded = encodeOne(QStringView(text).sliced(i, n));
        bytes += encoded ? *encoded : QByteArray("?");
    }
    return bytes;
}

QByteArray encodeTable(const QString &text, const Table &table)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i += characterLength(text, i)) {
        const char16_t unit = text.at(i).unicode();
        const auto found = unit < 0x80 ? table.begin() + unit : std::find(table.begin() + 0x80, table.end(), unit);
        bytes.append(found != table.end() ? char(found - table.begin()) : '?');
    }
    return bytes;
}

#ifdef Q_OS_WIN

std::optional<QString> systemDecode(QByteArrayView bytes, int codePage)
{
    const int size = int(bytes.size());
    const int length = MultiByteToWideChar(UINT(codePage), 0, bytes.data(), size, nullptr, 0);
    if (length == 0)
        return std::nullopt;
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(UINT(codePage), 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
}

// The system's conversion; usedDefault, where the code page lets it be asked,
// says whether a character did not fit. Some code pages (the ISO-2022 and
// GB 18030 ones among them) refuse both the flag and the question; they have
// no best-fit mapping to switch off.
std::optional<QByteArray> systemConvert(QStringView text, int codePage, bool &usedDefault)
{
    const auto *units = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = int(text.size());
    usedDefault = false;
    BOOL used = FALSE;
    for (const DWORD flags : {DWORD(WC_NO_BEST_FIT_CHARS), DWORD(0)}) {
        BOOL *ask = flags ? &used : nullptr;
        const int length = WideCharToMultiByte(UINT(codePage), flags, units, size, nullptr, 0, nullptr, ask);
        if (length == 0 && flags && (GetLastError() == ERROR_INVALID_FLAGS || GetLastError() == ERROR_INVALID_PARAMETER))
            continue;
        if (length == 0)
            return std::nullopt;
        QByteArray bytes(length, Qt::Uninitialized);
        WideCharToMultiByte(UINT(codePage), flags, units, size, bytes.data(), length, nullptr, ask);
        usedDefault = used;
        return bytes;
    }
    return std::nullopt;
}

std::optional<QByteArray> systemEncode(const QString &text, int codePage)
{
    bool usedDefault = false;
    std::optional<QByteArray> bytes = systemConvert(text, codePage, usedDefault);
    if (!bytes || !usedDefault)
        return bytes;
    // Windows writes a default character for each half of a surrogate pair;
    // here a character outside the code page is one "?" on every system.
    return encodeEachCharacter(text, [codePage](QStringView character) -> std::optional<QByteArray> {
        bool missing = false;
        std::optional<QByteArray> encoded = systemConvert(character, codePage, missing);
        return missing ? std::nullopt : encoded;
    });
}

#else

// Qt's name for the code page ("windows-1251", "cp850"); empty when it knows none.
QByteArray converterName(int codePage)
{
    for (const char *prefix : {"windows-", "cp"}) {
        const QByteArray name = prefix + QByteArray::number(codePage);
        if (QStringDecoder(name.constData()).isValid())
            return name;
    }
    return {};
}

std::optional<QString> systemDecode(QByteArrayView bytes, int codePage)
{
    const QByteArray name = converterName(codePage);
    if (name.isEmpty())
        return std::nullopt;
    QStringDecoder decoder(name.constData());
    return decoder.decode(bytes);
}

std::optional<QByteArray> systemEncode(const QString &text, int codePage)
{
    const QByteArray name = converterName(codePage);
    if (name.isEmpty())
        return std::nullopt;
    QStringEncoder encoder(name.constData());
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // Qt's converters write their own substitute (1A) for a character outside
    // the code page and stay failed after one: each character then goes alone.
    return encodeEachCharacter(text, [&name](QStringView character) -> std::optional<QByteArray> {
        QStringEncoder single(name.constData());
        QByteArray encoded = single.encode(character);
        return single.hasError() ? std::nullopt : std::optional<QByteArray>(encoded);
    });
}

#endif

} // namespace

int ansiCodePage()
{
#ifdef Q_OS_WIN
    return int(GetACP());
#else
    // The code page of the German-language systems the heating units are used with.
    return 1252;
#endif
}

QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    if (const Table *table = builtInTable(codePage))
        return decodeTable(bytes, *table);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    if (std::optional<QString> text = systemDecode(bytes, codePage))
        return *text;
    return decodeTable(bytes, kCp1252);
}

QByteArray encodeCodePage(const QString &text, int codePage)
{
    if (const Table *table = builtInTable(codePage))
        return encodeTable(text, *table);
    if (codePage == 65001)
        return text.toUtf8();
    if (std::optional<QByteArray> bytes = systemEncode(text, codePage))
        return *bytes;
    return encodeTable(text, kCp1252);
}

} // namespace platform
