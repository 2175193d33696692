// The laid-out report: sheets with positioned texts and charts, ready to paint.
#pragma once

#include "core/report/report_source.h"
#include "core/report/report_template.h"
#include "core/report/text_expansion.h"
#include "core/report/text_fitter.h"

#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QStringList>
#include <QVector>

namespace core::report {

// One printed line of a text object: its text, the left end of its baseline,
// and its glyphs shaped, placed from that end.
struct PlacedLine {
    QString text;
    QPointF origin;
    QList<QGlyphRun> runs;
};

struct PlacedText {
    QString name;
    QRectF box;                 // on the sheet, in px from the paper's top left corner
    FontSpec font;
    int frame = FrameNone;
    QString text;               // after expansion
    QVector<PlacedLine> lines;  // what is printed: wrapped and cut to the box
    bool overflows = false;     // the lines reach beyond the box and are clipped at its edges
};

struct PlacedChart {
    QString name;
    QRectF box;                 // on the sheet
};

struct PlacedPicture {
    QString name;
    QRectF box;                 // on the sheet, as the picture covers it
    QImage image;
};

struct Sheet {
    int number = 0;             // from 1
    QString page;               // name of the page it was made from
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paperMm;
    QSizeF paper;               // px
    QRectF printable;           // px on the sheet
    bool frame = false;
    int firstRecord = 0;        // the master records printed on this sheet
    int recordCount = 0;
    QVector<PlacedText> texts;
    QVector<PlacedChart> charts;
    QVector<PlacedPicture> pictures;

    const PlacedText *text(const QString &name) const;   // the first one of that name
    QVector<const PlacedText *> textsNamed(const QString &name) const;
};

// Lays out a report in two steps: the constructor decides which records go on
// which sheet, so the number of sheets is known before any sheet is made;
// sheet() then places the texts of one sheet. Sheets are made on demand so
// that a long log is painted with the memory of one sheet.
class ReportLayout {
public:
    // Values are shown by the regional settings rs.
    ReportLayout(const ReportTemplate &layout, const ReportData &data, const TextFitter &fitter, const platform::RegionalSettings &rs);
    ~ReportLayout();

    int sheetCount() const { return int(m_plan.size()); }
    // The template's document title, expanded (without page numbers).
    QString documentTitle() const;
    Sheet sheet(int index) const;

    const TextFitter &fitter() const { return m_fitter; }

private:
    struct PlannedSheet {
        int page = 0;
        bool firstOfPage = false;
        int firstRecord = 0;
        int recordCount = 0;
        bool summary = false;
        bool summaryAlone = false;   // the summary did not fit below the last records: no page header above it
        int repeatedHeading = -1;    // the record whose heading is printed again above the first record, when any
    };
    // A text as its box prints it: the lines that are shown, the width of
    // each where the alignment needs it, and the box's height.
    struct FittedText {
        QStringList lines;
        QVector<double> widths;
        QList<QList<QGlyphRun>> runs;
        double height = 0;
    };
    // A master band repeats its objects on every record, and a log repeats
    // its values (the day, a set temperature, the times of the day): each
    // object bound to a field keeps the texts of the values it has shown and how they fitted,
    // so that a value is formatted, and a text wrapped and measured, once.
    struct CompiledObject {
        CompiledObject(const TextObject *object, ExpandedText text) : object(object), text(std::move(text)) {}

        const TextObject *object = nullptr;
        ExpandedText text;
        int boundField = -1;
        int listCountField = -1;
        mutable QHash<qint64, QString> valueTexts;
        mutable QHash<QString, FittedText> fitted;
        mutable QSizeF fittedBox;   // the designed box the fitted texts are for
        // The text fitted last, for a value repeated from one record to the next.
        mutable QString lastText;
        mutable const FittedText *lastFitted = nullptr;
    };
    struct CompiledBand {
        const Band *band = nullptr;
        QVector<CompiledObject> objects;
        QVector<int> order;   // indexes into objects, by the objects' tops
    };
    struct CompiledPage {
        CompiledBand title, pageHeader, masterData, summary, pageFooter, pageObjects;
        const ReportSource *master = nullptr;
        QVector<double> recordHeights;   // of a stretching master band, one per record
        int sectionField = -1;
    };

    CompiledBand compile(const Band *band, const ReportSource *master) const;
    CompiledBand compile(const QVector<TextObject> &objects) const;
    static void orderByTop(CompiledBand &band);
    void placeBand(Sheet &sheet, const CompiledBand &band, const QPointF &origin, double bandWidth,
                   const ExpansionContext &context) const;
    // The height a stretching band needs for the record in context.
    double stretchedHeight(const CompiledBand &band, double bandWidth, const ExpansionContext &context) const;
    // The heading record of the section that record continues; -1 when it
    // begins one or the page has no sections.
    int sectionHeadingOf(const CompiledPage &page, int record) const;
    double recordHeight(const CompiledPage &page, int record) const;
    // The height of the section that begins at record; 0 when none begins there.
    double sectionHeight(const CompiledPage &page, int record) const;
    PlacedText placeText(const CompiledObject &object, const QRectF &box, const ExpansionContext &context) const;
    QString boundText(const CompiledObject &object, const ExpansionContext &context) const;
    const FittedText &fittedText(const CompiledObject &object, const QString &text, const QRectF &designedBox,
                                 const ExpansionContext &context) const;
    FittedText fit(const CompiledObject &object, const QString &text, const QRectF &designedBox,
                   const ExpansionContext &context) const;
    QStringList fittedList(const CompiledObject &object, const QString &text, const ExpansionContext &context,
                           int maxLines, double width) const;

    const ReportTemplate &m_layout;
    const ReportData &m_data;
    const TextFitter &m_fitter;
    const platform::RegionalSettings m_settings;
    QVector<CompiledPage> m_pages;
    QVector<PlannedSheet> m_plan;
    mutable FittedText m_unsharedFit;   // the last text fitted that no object keeps, for the text being placed
};

} // namespace core::report
