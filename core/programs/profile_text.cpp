// Decoding and encoding a profile file's units; the encoding follows the byte-order mark.
#include "core/programs/profile_text.h"

#include "platform/code_pages.h"

namespace core::programs {

ProfileText::ProfileText(const QByteArray &file) : m_file(file)
{
    // A file with none of the three marks keeps the defaults: ANSI code page, no mark, one-byte
    // units.
    if (file.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LE;
        m_markSize = m_unitSize = 2;
    } else if (file.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16BE;
        m_markSize = m_unitSize = 2;
    } else if (file.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8;
        m_markSize = 3;
    }
    // Integer division leaves a trailing odd byte of a UTF-16 file out of the units. For example,
    // 7 bytes starting with FF FE give (7 - 2) / 2 = 2 units, and oddByte() returns the last byte.
    m_size = (file.size() - m_markSize) / m_unitSize;
}

char16_t ProfileText::at(qsizetype i) const
{
    // i is not checked: it must lie in [0, size()).
    const auto *p = reinterpret_cast<const unsigned char *>(m_file.constData()) + m_markSize + i * m_unitSize;
    switch (m_encoding) {
    case Encoding::Utf16LE:
        return char16_t(p[0] | (p[1] << 8));
    case Encoding::Utf16BE:
        return char16_t((p[0] << 8) | p[1]);
    default:
        // UTF-8 and ANSI units are returned as raw bytes; only decode() turns bytes above 0x7F
        // into characters.
        return char16_t(p[0]);
    }
}

QString ProfileText::decodeBytes(const char *data, qsizetype size) const
{
    switch (m_encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // An odd byte count drops its last byte.
        QString text(size / 2, Qt::Uninitialized);
        const auto *p = reinterpret_cast<const unsigned char *>(data);
        for (qsizetype i = 0; i < text.size(); ++i, p += 2)
            text[i] = QChar(m_encoding == Encoding::Utf16LE ? char16_t(p[0] | (p[1] << 8)) : char16_t((p[0] << 8) | p[1]));
        return text;
    }
    case Encoding::Utf8:
        return QString::fromUtf8(data, size);
    case Encoding::AnsiCodePage:
        break;
    }
    // Reached only for AnsiCodePage.
    return platform::decodeCodePage(QByteArray(data, size), platform::ansiCodePage());
}

QString ProfileText::decode(qsizetype from, qsizetype to) const
{
    // from and to are unit indexes, turned into byte offsets past the mark.
    return decodeBytes(m_file.constData() + m_markSize + from * m_unitSize, (to - from) * m_unitSize);
}

QByteArray ProfileText::encode(const QString &text) const
{
    switch (m_encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QByteArray bytes;
        bytes.reserve(text.size() * 2);
        // Each UTF-16 unit becomes two bytes in the file's byte order. Characters above U+FFFF are
        // already two units in a QString.
        for (const QChar c : text) {
            const char lo = char(c.unicode() & 0xFF);
            const char hi = char(c.unicode() >> 8);
            bytes.append(m_encoding == Encoding::Utf16LE ? lo : hi);
            bytes.append(m_encoding == Encoding::Utf16LE ? hi : lo);
        }
        return bytes;
    }
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::AnsiCodePage:
        break;
    }
    return platform::encodeCodePage(text, platform::ansiCodePage());
}

void ProfileText::appendUnits(QByteArray &out, qsizetype from, qsizetype to) const
{
    out.append(m_file.constData() + m_markSize + from * m_unitSize, (to - from) * m_unitSize);
}

void ProfileText::appendText(QByteArray &out, const QString &text) const
{
    out.append(encode(text));
}

// Characters the encoding cannot hold come back as the decoder reads them, so callers see the text
// a reader of the file would see.
QString ProfileText::roundTrip(const QString &text) const
{
    const QByteArray bytes = encode(text);
    return decodeBytes(bytes.constData(), bytes.size());
}

} // namespace core::programs
