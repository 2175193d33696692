// Fonts and text measurement of the report: wrapping and cutting text to a box.
#pragma once

#include "core/report/report_template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QVector>
#include <memory>

namespace core::report {

// Space kept between the text and the box's edges, and between lines, in px.
constexpr double paddingX = 2;
constexpr double paddingY = 1;
constexpr double lineGap = 2;

// The family that stands for a layout's family on this machine: "Arial" becomes
// a family with Arial's metrics (Liberation Sans) where Arial itself is missing,
// so that wrapping and cutting come out as laid out.
QString resolvedFamily(const QString &family);

// Fonts and their metrics at 96 px per inch, the resolution of the layout and
// of the PDF painter. Needs a QGuiApplication.
class TextFitter {
public:
    TextFitter();
    ~TextFitter();

    QFont font(const FontSpec &spec) const;
    // A line is as high as the font's typographic ascender and descender, the
    // line height its designer set for running text (about 0.94 of the font
    // size for Arial), without the gap between lines. So a two-line heading of
    // 12 pt fits a 9 mm box whole; accents above capitals may reach into the
    // gap above a line.
    double lineHeight(const FontSpec &spec) const;
    double ascent(const FontSpec &spec) const;       // from the top of a line to its baseline
    double width(const FontSpec &spec, const QString &text) const;

    // The shaped glyphs of a one-line text, placed with the start of its
    // baseline at (0, 0); shaped once per font and text (table cells repeat
    // the same dates, times and temperatures thousands of times). The
    // reference holds until the next call.
    const QList<QGlyphRun> &glyphRuns(const FontSpec &spec, const QString &text) const;

    // The lines of text in a box width of `width` px (padding included): line
    // breaks kept, long lines wrapped at blanks, words wider than a line broken
    // between characters.
    QStringList wrap(const FontSpec &spec, const QString &text, double width) const;
    // line followed by "…", shortened at its end until it fits a box width of
    // `width` px (padding included).
    QString withEllipsis(const FontSpec &spec, const QString &line, double width) const;
    // The height the lines need inside a box, padding included.
    static double textHeight(int lines, double lineHeight);

private:
    struct Entry {
        FontSpec spec;
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        double ascent = 0;
        double descent = 0;
        mutable QHash<QString, double> widths;
        mutable QHash<QString, QList<QGlyphRun>> runs;
    };
    double cachedWidth(const Entry &e, const QString &text) const;
    const Entry &entry(const FontSpec &spec) const;
    void wrapParagraph(const Entry &e, const QString &paragraph, double width, QStringList &lines) const;

    QImage m_device;   // the 96 dpi device the fonts are measured on
    mutable std::vector<std::unique_ptr<Entry>> m_entries;
};

} // namespace core::report
