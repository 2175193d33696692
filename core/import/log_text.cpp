// Decoding, line splitting and field splitting of device log files.
#include "core/import/log_text.h"

#include "platform/code_pages.h"

namespace core::import {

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
    const char16_t *data = m_text.utf16();
    qsizetype end = m_start;
    // Both breaks lie below the blank: one comparison passes over every printable character.
    while (end < n && (data[end] > u'\r' || (data[end] != u'\r' && data[end] != u'\n')))
        ++end;
    line = m_text.sliced(m_start, end - m_start);
    m_start = end + 1;
    if (end < n && data[end] == u'\r' && m_start < n && data[m_start] == u'\n')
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

bool FieldCursor::next(QStringView &field, QString &unquoted)
{
    if (m_emptyLast) {
        m_emptyLast = false;
        field = QStringView();
        return true;
    }
    const qsizetype n = m_line.size();
    qsizetype p = m_pos;
    if (p >= n)
        return false;
    if (m_line.at(p) == QLatin1Char('"')) {
        unquoted.clear();
        ++p;
        while (p < n) {
            const qsizetype quote = m_line.indexOf(QLatin1Char('"'), p);
            if (quote < 0) {
                unquoted += m_line.sliced(p);
                p = n;
                break;
            }
            unquoted += m_line.sliced(p, quote - p);
            p = quote + 1;
            if (p < n && m_line.at(p) == QLatin1Char('"')) {
                unquoted += QLatin1Char('"');
                ++p;
                continue;
            }
            break;
        }
        field = unquoted;
        // Text after the closing quote starts a field of its own.
        if (p == n || m_line.at(p) != QLatin1Char(';')) {
            m_pos = p;
            return true;
        }
    } else {
        // Fields are short: a plain loop finds their end sooner than a search would start.
        const char16_t *data = m_line.utf16();
        qsizetype end = p;
        while (end < n && data[end] != u';')
            ++end;
        field = m_line.sliced(p, end - p);
        if (end == n) {
            m_pos = n;
            return true;
        }
        p = end;
    }
    // p stands on a ";": a ";" as the last character gives an empty last field.
    m_pos = p + 1;
    m_emptyLast = m_pos == n;
    return true;
}

QStringList splitFields(QStringView line, qsizetype maxFields)
{
    QStringList fields;
    FieldCursor cursor(line);
    QStringView field;
    QString unquoted;
    while (fields.size() != maxFields && cursor.next(field, unquoted))
        fields.append(field.toString());
    return fields;
}

} // namespace core::import
