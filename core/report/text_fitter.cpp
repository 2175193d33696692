// Font resolution, measurement and word wrap for the report layout.
#include "core/report/text_fitter.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QTextLayout>
#include <QRegularExpression>
#include <optional>
#include <utility>

namespace core::report {

QString resolvedFamily(const QString &family)
{
    // Only an uninstalled Arial is replaced; the alternatives are tried in order and the first
    // installed one wins, otherwise the family comes back unchanged.
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        && !QFontDatabase::hasFamily(family)) {
        for (const char *alternative : {"Liberation Sans", "Arimo"}) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(alternative)))
                return QString::fromLatin1(alternative);
        }
    }
    return family;
}

namespace {

// The typographic ascender and descender (sTypoAscender, sTypoDescender of the
// OS/2 table) as fractions of the em; nothing for a font without that table.
// Distinct texts remembered per font; beyond this the memory is given back
// and measuring starts afresh, so that a log of ever new texts stays bounded.
constexpr qsizetype cacheLimit = 20000;

template <typename Value>
void makeRoom(QHash<QString, Value> &cache)
{
    // The whole cache is dropped at the limit, and texts are measured again from then on.
    if (cache.size() >= cacheLimit)
        cache.clear();
}

std::optional<std::pair<double, double>> typographicExtent(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    // A missing or short table, or a font without units per em, gives nothing, and entry then
    // falls back to the metrics' ascent and descent.
    if (os2.size() < 72 || raw.unitsPerEm() <= 0)
        return std::nullopt;
    const auto int16At = [&](int offset) {
        return qint16((quint8(os2.at(offset)) << 8) | quint8(os2.at(offset + 1)));
    };
    const double ascender = int16At(68) / raw.unitsPerEm();
    // The descender is negated to a distance below the baseline; a non-positive ascender or a
    // negative result is rejected.
    const double descender = -int16At(70) / raw.unitsPerEm();
    if (ascender <= 0 || descender < 0)
        return std::nullopt;
    return std::make_pair(ascender, descender);
}

} // namespace

TextFitter::TextFitter() : m_device(1, 1, QImage::Format_RGB32)
{
    // 3780 dots per metre read back as 96 dpi, the layout's resolution.
    m_device.setDotsPerMeterX(3780);
    m_device.setDotsPerMeterY(3780);
}

TextFitter::~TextFitter() = default;

const TextFitter::Entry &TextFitter::entry(const FontSpec &spec) const
{
    // Each distinct FontSpec is built once; the unique_ptr keeps an Entry's address fixed as the
    // vector grows, so references handed out stay valid.
    for (const auto &e : m_entries) {
        if (e->spec == spec)
            return *e;
    }
    auto e = std::make_unique<Entry>();
    e->spec = spec;
    e->font = QFont(resolvedFamily(spec.family));
    e->font.setPointSizeF(spec.pointSize);
    e->font.setBold(spec.bold);
    // Unhinted outlines measure the same on screen, in the layout and in the PDF.
    e->font.setHintingPreference(QFont::PreferNoHinting);
    e->metrics = std::make_unique<QFontMetricsF>(e->font, &m_device);
    const std::optional<std::pair<double, double>> typo = typographicExtent(e->font);
    // Em fractions become px at 96 dpi: an ascender of 0.75 em at 12 pt gives 0.75 × 12 × 96 / 72
    // = 12 px.
    e->ascent = typo ? typo->first * spec.pointSize * 96 / 72 : e->metrics->ascent();
    e->descent = typo ? typo->second * spec.pointSize * 96 / 72 : e->metrics->descent();
    m_entries.push_back(std::move(e));
    return *m_entries.back();
}

QFont TextFitter::font(const FontSpec &spec) const
{
    return entry(spec).font;
}

double TextFitter::lineHeight(const FontSpec &spec) const
{
    const Entry &e = entry(spec);
    return e.ascent + e.descent;
}

double TextFitter::ascent(const FontSpec &spec) const
{
    return entry(spec).ascent;
}

double TextFitter::width(const FontSpec &spec, const QString &text) const
{
    return cachedWidth(entry(spec), text);
}

double TextFitter::cachedWidth(const Entry &e, const QString &text) const
{
    // Mutable caches let const methods fill them: one width per distinct text and font.
    auto &widths = e.widths;
    const auto found = widths.constFind(text);
    if (found != widths.cend())
        return *found;
    makeRoom(widths);
    return *widths.insert(text, e.metrics->horizontalAdvance(text));
}

const QList<QGlyphRun> &TextFitter::glyphRuns(const FontSpec &spec, const QString &text) const
{
    const Entry &e = entry(spec);
    auto &runs = e.runs;
    const auto found = runs.constFind(text);
    if (found != runs.cend())
        return *found;
    // Clearing at the limit frees every earlier list, so a returned reference lasts only until the
    // next call.
    makeRoom(runs);
    QTextLayout layout(text, e.font, &m_device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> shaped;
    if (line.isValid()) {
        shaped = line.glyphRuns();
        for (QGlyphRun &run : shaped) {
            QList<QPointF> positions = run.positions();
            // Positions are moved up by the line's ascent so that the run starts on its baseline
            // at (0, 0).
            for (QPointF &p : positions)
                p.ry() -= line.ascent();
            run.setPositions(positions);
        }
    }
    return *runs.insert(text, shaped);
}

double TextFitter::textHeight(int lines, double lineHeight)
{
    // Padding counts even without lines; three lines of 15 px need 2 × 1 + 3 × 15 + 2 × 2 = 51 px.
    if (lines <= 0)
        return 2 * paddingY;
    return 2 * paddingY + lines * lineHeight + (lines - 1) * lineGap;
}

QStringList TextFitter::wrap(const FontSpec &spec, const QString &text, double width) const
{
    const Entry &e = entry(spec);
    const double inner = width - 2 * paddingX;
    QStringList lines;
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        wrapParagraph(e, text, inner, lines);
        return lines;
    }
    // \r\n is tried first, so a Windows break splits once instead of leaving an empty paragraph
    // between \r and \n.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString &paragraph : text.split(lineBreak))
        wrapParagraph(e, paragraph, inner, lines);
    return lines;
}

QString TextFitter::withEllipsis(const FontSpec &spec, const QString &line, double width) const
{
    const QFontMetricsF &fm = *entry(spec).metrics;
    const QString ellipsis(QChar(0x2026));
    QString kept = line;
    // Characters are dropped one at a time until text and "…" fit the inner width, then trailing
    // blanks go; if nothing fits, "…" stands alone.
    while (!kept.isEmpty() && fm.horizontalAdvance(kept + ellipsis) > width - 2 * paddingX)
        kept.chop(1);
    while (kept.endsWith(QLatin1Char(' ')))
        kept.chop(1);
    return kept + ellipsis;
}

void TextFitter::wrapParagraph(const Entry &e, const QString &paragraph, double width, QStringList &lines) const
{
    const QFontMetricsF &fm = *e.metrics;
    // A paragraph that fits whole becomes one line, its width taken from the cache.
    if (cachedWidth(e, paragraph) <= width) {
        lines.append(paragraph);
        return;
    }
    QString line;
    qsizetype pos = 0;
    while (pos < paragraph.size()) {
        // The next word with the blanks before it.
        qsizetype end = pos;
        while (end < paragraph.size() && paragraph.at(end) == QLatin1Char(' '))
            ++end;
        while (end < paragraph.size() && paragraph.at(end) != QLatin1Char(' '))
            ++end;
        const QString piece = paragraph.mid(pos, end - pos);
        // The piece carries its leading blanks, so spacing between words stays as written.
        if (fm.horizontalAdvance(line + piece) <= width) {
            line += piece;
            pos = end;
            continue;
        }
        // A full line is closed, and the blanks at the break are skipped so the next line does not
        // start with them.
        if (!line.trimmed().isEmpty()) {
            lines.append(line);
            line.clear();
            while (pos < paragraph.size() && paragraph.at(pos) == QLatin1Char(' '))
                ++pos;
            continue;
        }
        // A word wider than the line: as many characters as fit, at least one.
        QString word = piece.trimmed();
        pos = end;
        while (!word.isEmpty()) {
            qsizetype take = 1;
            while (take < word.size() && fm.horizontalAdvance(word.left(take + 1)) <= width)
                ++take;
            if (take == word.size()) {
                // The fitting rest stays open as the current line, so following words may join it.
                line = word;
                break;
            }
            lines.append(word.left(take));
            word = word.mid(take);
        }
    }
    // The last open line is added; an empty paragraph still gives one empty line, which keeps the
    // blank lines of the text.
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
}

} // namespace core::report
