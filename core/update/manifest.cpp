// The update manifest rule.
#include "core/update/manifest.h"

#include "core/common/conversions.h"

namespace core::update {

// Splits at every CR, LF or CR LF pair. For example, "12\r\nurl\n" gives ["12", "url"], because
// text after the last break is added only when some remains, while "a\n\nb" keeps its empty middle
// line as "".
QStringList manifestLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one line end, so the LF is stepped over and does not
        // produce an extra empty line.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

std::optional<QString> offeredPackage(const QString &manifestText, qint32 build, bool force)
{
    const QStringList lines = manifestLines(manifestText);
    if (!force) {
        if (lines.isEmpty())
            return std::nullopt;
        const std::optional<qint32> newest = common::tryTextToInt(lines.first());
        if (!newest || !(build < *newest))
            return std::nullopt;
    }
    // A newer build without a package address cannot be downloaded: offer nothing.
    if (lines.size() < 2 || lines.at(1).isEmpty())
        return std::nullopt;
    return lines.at(1);
}

} // namespace core::update
