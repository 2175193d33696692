// The report layout as the engine reads it: pages, bands, text and chart objects, in px at 96 per inch.
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <optional>

namespace core::report {

// The layout keeps millimetres converted with this factor (5 mm are 18.89765 px).
constexpr double pxPerMm = 3.77953;
constexpr double mm(double millimetres) { return millimetres * pxPerMm; }

// Frame lines of a text object: 1 px, solid, black, on the sides set.
enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8,
                 FrameAll = FrameLeft | FrameTop | FrameRight | FrameBottom };

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;

    bool operator==(const FontSpec &) const = default;
};

struct TextObject {
    QString name;
    QRectF box;                 // relative to its band, or to the printable area for page objects
    FontSpec font;
    int frame = FrameNone;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool grows = false;         // takes the height its text needs, pushing objects below it down
    bool centred = false;       // placed in the horizontal middle of its band (or printable area)
    QString text;               // printed through the text expansion: "[Source."field"]", "[Page#]", "[TotalPages#]"
    QString boundField;         // a field of the master data source: the cell shows its display text
    bool ellipsis = false;      // text cut at the box's bottom ends its last line with "…"
    int maxLines = 0;           // a growing object grows to this many lines at most (0: no limit)
    // A bound cell that holds a list: its items are joined by listSeparator,
    // and listCountField names the field with the number of all items (some
    // may not be in the text). When not all fit, the cell shows the first
    // items that fit and then moreItems with the number of the others for %1.
    QString listSeparator;
    QString listCountField;
    QString moreItems;
};

// A chart lying on the page; the report's chart painter draws it.
struct ChartObject {
    QString name;
    QRectF box;                 // relative to the printable area
};

// A picture on the page's first sheet, scaled to fit its box with its
// aspect kept and placed at the box's top right.
struct PictureObject {
    QString name;
    QRectF box;                 // relative to the printable area
    QImage image;
};

struct Band {
    QString name;
    double height = 0;
    QVector<TextObject> objects;
    // The band takes the height its growing objects need (never less than
    // height), so that a master record's texts are printed whole and the
    // records after it move down; otherwise it keeps its height.
    bool stretches = false;
    // Of a master band: a record with a value in this field begins a section
    // (its heading and the records up to the next one), which starts a new
    // sheet rather than break there when a sheet of its own would hold it whole.
    QString sectionField;
};

// One page of the layout. It gives one sheet, or as many as the records of the
// master data band need; the title band is printed on the first of them only.
struct PageTemplate {
    QString name;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paperMm{210, 297};   // as oriented
    double marginMm = 10;       // on all four sides
    bool frame = true;          // a line around the printable area
    std::optional<Band> title;
    std::optional<Band> pageHeader;
    std::optional<Band> masterData;  // one band per record of masterSource
    QString masterSource;
    std::optional<Band> summary;     // once, below the last master band (on a sheet of its own, without the page header, when it does not fit)
    std::optional<Band> pageFooter;  // at the bottom edge of the printable area
    QVector<TextObject> pageObjects; // printed on every sheet of the page
    QVector<ChartObject> charts;
    QVector<PictureObject> pictures;
};

struct ReportTemplate {
    QVector<PageTemplate> pages;
    // The document information's title, through the text expansion like a text object's.
    QString documentTitle;
};

} // namespace core::report
