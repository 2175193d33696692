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

} // namespace

QString decodeLogText(QByteArrayView bytes)
{
    QString text;
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        text = QString::fromUtf8(bytes.sliced(3));
    else if (startsWith(bytes, "\xFF\xFE", 2))
        text = decodeUtf16(bytes.sliced(2), false);
    else if (startsWith(bytes, "\xFE\xFF", 2))
        text = decodeUtf16(bytes.sliced(2), true);
    else
        text = platform::decodeCodePage(bytes, platform::ansiCodePage());
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    const qsizetype n = text.size();
    const QChar *data = text.data();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != QLatin1Char('\r') && data[end] != QLatin1Char('\n'))
            ++end;
        lines.append(text.sliced(start, end - start));
        if (end == n)
            break;
        start = end + 1;
        if (data[end] == QLatin1Char('\r') && start < n && data[start] == QLatin1Char('\n'))
            ++start;
    }
    return lines;
}

QStringList splitFields(QStringView line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype p = 0;
    while (p < n) {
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
        if (p == n)
            fields.append(QString());
    }
    return fields;
}

} // namespace core
