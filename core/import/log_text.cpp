// Decoding, line splitting and field splitting of device log files.
#include "core/import/log_text.h"

#include "platform/code_pages.h"

namespace core {

namespace {

QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    // A dangling last byte is no character.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char a = in[2 * i], b = in[2 * i + 1];
        out[i] = bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    }
    return text;
}

bool startsWith(QByteArrayView bytes, const char *mark, qsizetype length)
{
    return bytes.size() >= length && bytes.first(length) == QByteArrayView(mark, length);
}

// The bytes before the first NUL byte (UTF-8 and the ANSI code pages hold no
// other zero byte).
QByteArrayView beforeNulByte(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

// The bytes before the first NUL unit of UTF-16 (two zero bytes on a unit boundary).
QByteArrayView beforeNulUnit(QByteArrayView bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return bytes.first(i);
    }
    return bytes;
}

} // namespace

QString decodeLogText(QByteArrayView bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return QString::fromUtf8(beforeNulByte(bytes.sliced(3)));
    if (startsWith(bytes, "\xFF\xFE", 2))
        return decodeUtf16(beforeNulUnit(bytes.sliced(2)), false);
    if (startsWith(bytes, "\xFE\xFF", 2))
        return decodeUtf16(beforeNulUnit(bytes.sliced(2)), true);
    return platform::decodeCodePage(beforeNulByte(bytes), platform::ansiCodePage());
}

bool LineCursor::next(QStringView &line)
{
    const qsizetype n = m_text.size();
    if (m_start >= n)
        return false;
    const QChar *data = m_text.data();
    qsizetype end = m_start;
    while (end < n && data[end] != QLatin1Char('\r') && data[end] != QLatin1Char('\n'))
        ++end;
    line = m_text.sliced(m_start, end - m_start);
    m_start = end + 1;
    if (end < n && data[end] == QLatin1Char('\r') && m_start < n && data[m_start] == QLatin1Char('\n'))
        ++m_start;
    return true;
}

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    LineCursor cursor(text);
    for (QStringView line; cursor.next(line);)
        lines.append(line);
    return lines;
}

qsizetype countLines(QStringView text)
{
    qsizetype count = 0;
    LineCursor cursor(text);
    for (QStringView line; cursor.next(line);)
        ++count;
    return count;
}

QStringList splitFields(QStringView line, qsizetype maxFields)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n && fields.size() != maxFields) {
        if (line.at(p) == QLatin1Char('"')) {
            QString value;
            ++p;
            while (p < n) {
                if (line.at(p) == QLatin1Char('"')) {
                    if (p + 1 < n && line.at(p + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += line.at(p++);
            }
            fields.append(value);
            if (p == n)
                break;
            // Text after the closing quote starts a field of its own.
            if (line.at(p) != QLatin1Char(';'))
                continue;
        } else {
            const qsizetype end = line.indexOf(QLatin1Char(';'), p);
            if (end < 0) {
                fields.append(line.sliced(p).toString());
                break;
            }
            fields.append(line.sliced(p, end - p).toString());
            p = end;
        }
        // p stands on a ";": a ";" as the last character gives an empty last field.
        ++p;
        if (p == n && fields.size() != maxFields)
            fields.append(QString());
    }
    return fields;
}

} // namespace core
