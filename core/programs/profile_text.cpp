// Decoding and encoding a profile file's units; the encoding follows the byte-order mark.
#include "core/programs/profile_text.h"

#include "platform/code_pages.h"

namespace core {

ProfileText::ProfileText(const QByteArray &file)
{
    qsizetype unitSize = 1;
    if (file.startsWith("\xFF\xFE")) {
        m_encoding = Encoding::Utf16LE;
        unitSize = 2;
    } else if (file.startsWith("\xFE\xFF")) {
        m_encoding = Encoding::Utf16BE;
        unitSize = 2;
    } else if (file.startsWith("\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8;
    }
    const qsizetype markSize = m_encoding == Encoding::AnsiCodePage ? 0 : (m_encoding == Encoding::Utf8 ? 3 : 2);
    m_mark = file.left(markSize);

    const auto *data = reinterpret_cast<const unsigned char *>(file.constData());
    const qsizetype count = (file.size() - markSize) / unitSize;
    m_units.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned char *p = data + markSize + i * unitSize;
        if (m_encoding == Encoding::Utf16LE)
            m_units.append(char16_t(p[0] | (p[1] << 8)));
        else if (m_encoding == Encoding::Utf16BE)
            m_units.append(char16_t((p[0] << 8) | p[1]));
        else
            m_units.append(char16_t(p[0]));
    }
    m_oddByte = file.mid(markSize + count * unitSize);
}

QString ProfileText::decode(qsizetype from, qsizetype to) const
{
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE)
        return QString(reinterpret_cast<const QChar *>(m_units.constData() + from), to - from);
    QByteArray bytes;
    bytes.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        bytes.append(char(m_units.at(i)));
    return m_encoding == Encoding::Utf8 ? QString::fromUtf8(bytes)
                                        : platform::decodeCodePage(bytes, platform::ansiCodePage());
}

QVector<char16_t> ProfileText::encode(const QString &text) const
{
    QVector<char16_t> units;
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
        for (const QChar c : text)
            units.append(c.unicode());
        return units;
    }
    const QByteArray bytes = m_encoding == Encoding::Utf8 ? text.toUtf8()
                                                          : platform::encodeCodePage(text, platform::ansiCodePage());
    for (const char b : bytes)
        units.append(char16_t(static_cast<unsigned char>(b)));
    return units;
}

void ProfileText::replace(qsizetype from, qsizetype to, const QString &text)
{
    const QVector<char16_t> units = encode(text);
    m_units.remove(from, to - from);
    m_units.insert(from, units.size(), char16_t());
    std::copy(units.begin(), units.end(), m_units.begin() + from);
}

QByteArray ProfileText::bytes() const
{
    QByteArray file = m_mark;
    for (const char16_t unit : m_units) {
        if (m_encoding == Encoding::Utf16LE) {
            file.append(char(unit & 0xFF));
            file.append(char(unit >> 8));
        } else if (m_encoding == Encoding::Utf16BE) {
            file.append(char(unit >> 8));
            file.append(char(unit & 0xFF));
        } else {
            file.append(char(unit));
        }
    }
    return file + m_oddByte;
}

} // namespace core
