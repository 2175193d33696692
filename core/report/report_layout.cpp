// Pagination and placement of the report's sheets.
#include "core/report/report_layout.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace core::report {

namespace {

// Tolerance for sizes converted from millimetres.
constexpr double epsilon = 1e-6;

// Distinct values and texts an object remembers; beyond this it starts afresh,
// so that a log of ever new texts stays bounded.
constexpr qsizetype textCacheLimit = 4000;

// Touching edges do not count: for a spanning 0–50 and b spanning 50–80, 50 < 50 − epsilon fails,
// so b is not pushed down by a's growth.
bool overlapsHorizontally(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() - epsilon && b.left() < a.right() - epsilon;
}

} // namespace

// The pointer points into texts and stays valid only while that vector is not changed.
const PlacedText *Sheet::text(const QString &name) const
{
    for (const PlacedText &t : texts) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

QVector<const PlacedText *> Sheet::textsNamed(const QString &name) const
{
    QVector<const PlacedText *> found;
    for (const PlacedText &t : texts) {
        if (t.name == name)
            found.append(&t);
    }
    return found;
}

ReportLayout::ReportLayout(const ReportTemplate &layout, const ReportData &data, const TextFitter &fitter,
                           const platform::RegionalSettings &rs)
    : m_layout(layout), m_data(data), m_fitter(fitter), m_settings(rs)
{
    for (int p = 0; p < layout.pages.size(); ++p) {
        const PageTemplate &page = layout.pages.at(p);
        CompiledPage compiled;
        // A page without a master data band gets no source, and then plans no records.
        compiled.master = page.masterData ? data.value(page.masterSource) : nullptr;
        compiled.title = compile(page.title ? &*page.title : nullptr, nullptr);
        compiled.pageHeader = compile(page.pageHeader ? &*page.pageHeader : nullptr, nullptr);
        compiled.masterData = compile(page.masterData ? &*page.masterData : nullptr, compiled.master);
        compiled.summary = compile(page.summary ? &*page.summary : nullptr, nullptr);
        compiled.pageFooter = compile(page.pageFooter ? &*page.pageFooter : nullptr, nullptr);
        compiled.pageObjects = compile(page.pageObjects);
        const int records = compiled.master ? compiled.master->recordCount() : 0;
        if (compiled.master && !page.masterData->sectionField.isEmpty())
            compiled.sectionField = compiled.master->fieldIndex(page.masterData->sectionField);
        // A stretching band's height per record is measured once here, by placing the record on a
        // scratch sheet; recordHeight() then reads it during planning and placing.
        if (page.masterData && page.masterData->stretches) {
            ExpansionContext row;
            row.recordSource = compiled.master;
            // The band's width is the printable width in px: paper width less a margin on each
            // side.
            const double width = mm(page.paperMm.width() - 2 * page.marginMm);
            for (int r = 0; r < records; ++r) {
                row.record = r;
                compiled.recordHeights.append(stretchedHeight(compiled.masterData, width, row));
            }
        }
        m_pages.append(compiled);

        const double summary = page.summary ? page.summary->height : 0;
        // A page without records still gets one sheet, carrying the title, the header and footer,
        // and the summary when there is one.
        if (!page.masterData || records == 0) {
            m_plan.append(PlannedSheet{p, true, 0, 0, bool(page.summary)});
            continue;
        }
        const double printableHeight = mm(page.paperMm.height() - 2 * page.marginMm);
        // The page footer is fixed to the bottom of the printable area, so rows must end above it.
        const double limit = printableHeight - (page.pageFooter ? page.pageFooter->height : 0);
        const double header = page.pageHeader ? page.pageHeader->height : 0;
        int first = 0;
        bool firstOfPage = true;
        double end = 0;   // where the last sheet's rows end
        while (first < records) {
            // A section broken at a sheet's end goes on under its heading again.
            const int repeated = firstOfPage ? -1 : sectionHeadingOf(compiled, first);
            // Every sheet starts below the page header; the title appears only on a page's first
            // sheet, and a repeated section heading takes its own record's height.
            const double top = header + (firstOfPage && page.title ? page.title->height : 0)
                               + (repeated >= 0 ? recordHeight(compiled, repeated) : 0);
            // A row taller than the space still gets a sheet of its own.
            int count = 0;
            end = top;
            while (first + count < records) {
                const double height = recordHeight(compiled, first + count);
                // The first row is always taken (count > 0), which is how an oversized row gets a
                // sheet of its own.
                if (count > 0 && end + height > limit + epsilon)
                    break;
                const double section = sectionHeight(compiled, first + count);
                // A section that does not fit in the space left starts a new sheet, but only when
                // it would fit below a header there. For example, with limit 1000, header 50, end
                // 800 and a section of 300: 1100 > 1000 and 350 ≤ 1000, so the sheet breaks before
                // it.
                if (count > 0 && end + section > limit + epsilon && header + section <= limit + epsilon)
                    break;
                end += height;
                ++count;
            }
            PlannedSheet planned{p, firstOfPage, first, count, false};
            planned.repeatedHeading = repeated;
            m_plan.append(planned);
            first += count;
            firstOfPage = false;
        }
        // end still holds where the last sheet's rows stop. The summary goes there when it fits;
        // otherwise it gets a sheet of its own with no records, marked summaryAlone.
        if (page.summary) {
            if (end + summary <= limit + epsilon)
                m_plan.last().summary = true;
            else
                m_plan.append(PlannedSheet{p, false, records, 0, true, true});
        }
    }
}

ReportLayout::~ReportLayout() = default;

QString ReportLayout::documentTitle() const
{
    // An empty context gives no page numbers; simplified() folds line breaks and runs of spaces
    // into single spaces.
    return ExpandedText(m_layout.documentTitle, m_data).expand(ExpansionContext{}, m_settings).simplified();
}

// Field names are turned into indexes once here. Binding and list counts apply only to the master
// band, since only it is compiled with a source.
ReportLayout::CompiledBand ReportLayout::compile(const Band *band, const ReportSource *master) const
{
    CompiledBand compiled;
    compiled.band = band;
    if (!band)
        return compiled;
    for (const TextObject &object : band->objects) {
        CompiledObject c(&object, ExpandedText(object.text, m_data));
        if (master && !object.boundField.isEmpty())
            c.boundField = master->fieldIndex(object.boundField);
        if (master && !object.listCountField.isEmpty())
            c.listCountField = master->fieldIndex(object.listCountField);
        compiled.objects.append(c);
    }
    orderByTop(compiled);
    return compiled;
}

ReportLayout::CompiledBand ReportLayout::compile(const QVector<TextObject> &objects) const
{
    CompiledBand compiled;
    for (const TextObject &object : objects)
        compiled.objects.append(CompiledObject(&object, ExpandedText(object.text, m_data)));
    orderByTop(compiled);
    return compiled;
}

// The stable sort keeps template order among objects with equal tops.
void ReportLayout::orderByTop(CompiledBand &band)
{
    // Objects in the order of their tops, so that every growing object has
    // received the shifts of those above it before it pushes those below.
    band.order.clear();
    for (int i = 0; i < band.objects.size(); ++i)
        band.order.append(i);
    std::stable_sort(band.order.begin(), band.order.end(), [&band](int a, int b) {
        return band.objects.at(a).object->box.top() < band.objects.at(b).object->box.top();
    });
}

Sheet ReportLayout::sheet(int index) const
{
    const PlannedSheet &plan = m_plan.at(index);
    const PageTemplate &page = m_layout.pages.at(plan.page);
    const CompiledPage &compiled = m_pages.at(plan.page);

    Sheet sheet;
    // Numbers count sheets across all pages from 1, and totalPages is the whole plan. This lets
    // any sheet be made in any order.
    sheet.number = index + 1;
    sheet.page = page.name;
    sheet.orientation = page.orientation;
    sheet.paperMm = page.paperMm;
    sheet.paper = QSizeF(mm(page.paperMm.width()), mm(page.paperMm.height()));
    const double margin = mm(page.marginMm);
    sheet.printable = QRectF(margin, margin, sheet.paper.width() - 2 * margin, sheet.paper.height() - 2 * margin);
    sheet.frame = page.frame;
    sheet.firstRecord = plan.firstRecord;
    sheet.recordCount = plan.recordCount;

    sheet.texts.reserve(compiled.title.objects.size() + compiled.pageHeader.objects.size()
                        + plan.recordCount * compiled.masterData.objects.size() + compiled.summary.objects.size()
                        + compiled.pageFooter.objects.size() + compiled.pageObjects.objects.size());

    ExpansionContext context;
    context.page = sheet.number;
    context.totalPages = sheetCount();

    const QRectF &area = sheet.printable;
    double y = area.top();
    if (plan.firstOfPage && compiled.title.band) {
        placeBand(sheet, compiled.title, QPointF(area.left(), y), area.width(), context);
        y += compiled.title.band->height;
    }
    // A summary-only sheet has no page header, matching the planner, which did not count one for
    // it.
    if (compiled.pageHeader.band && !plan.summaryAlone) {
        placeBand(sheet, compiled.pageHeader, QPointF(area.left(), y), area.width(), context);
        y += compiled.pageHeader.band->height;
    }
    if (compiled.masterData.band) {
        ExpansionContext row = context;
        row.recordSource = compiled.master;
        // The repeated heading is placed first, with its own record's data, above the sheet's
        // first record.
        if (plan.repeatedHeading >= 0) {
            row.record = plan.repeatedHeading;
            placeBand(sheet, compiled.masterData, QPointF(area.left(), y), area.width(), row);
            y += recordHeight(compiled, plan.repeatedHeading);
        }
        for (int r = plan.firstRecord; r < plan.firstRecord + plan.recordCount; ++r) {
            row.record = r;
            placeBand(sheet, compiled.masterData, QPointF(area.left(), y), area.width(), row);
            y += recordHeight(compiled, r);
        }
    }
    if (plan.summary && compiled.summary.band)
        placeBand(sheet, compiled.summary, QPointF(area.left(), y), area.width(), context);
    if (compiled.pageFooter.band) {
        // Anchored to the printable bottom whatever the rows' height, as the planner's limit
        // assumes.
        const double top = area.bottom() - compiled.pageFooter.band->height;
        placeBand(sheet, compiled.pageFooter, QPointF(area.left(), top), area.width(), context);
    }
    // Page objects are placed relative to the printable top-left on every sheet, after the bands.
    placeBand(sheet, compiled.pageObjects, area.topLeft(), area.width(), context);
    for (const ChartObject &chart : page.charts)
        sheet.charts.append(PlacedChart{chart.name, chart.box.translated(area.topLeft())});
    for (const PictureObject &picture : page.pictures) {
        // Pictures go only on a page's first sheet. A null image is skipped.
        if (!plan.firstOfPage || picture.image.isNull())
            continue;
        const QRectF box = picture.box.translated(area.topLeft());
        // The image is scaled to fit the box while keeping its aspect, then put at the box's top
        // right: a 200×100 image in a 100×100 box becomes 100×50 at the box's right edge.
        const QSizeF fitted = QSizeF(picture.image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        sheet.pictures.append(PlacedPicture{picture.name, QRectF(QPointF(box.right() - fitted.width(), box.top()), fitted),
                                            picture.image});
    }
    return sheet;
}

double ReportLayout::sectionHeight(const CompiledPage &page, int record) const
{
    // A record with a non-empty section value begins a section. The section's height is its own
    // plus that of each following record whose value is empty, up to the next heading or the last
    // record.
    if (page.sectionField < 0 || page.master->value(record, page.sectionField).toString().isEmpty())
        return 0;
    double height = recordHeight(page, record);
    for (int r = record + 1; r < page.master->recordCount()
                             && page.master->value(r, page.sectionField).toString().isEmpty(); ++r)
        height += recordHeight(page, r);
    return height;
}

int ReportLayout::sectionHeadingOf(const CompiledPage &page, int record) const
{
    // A record that carries a section value begins its own section, so nothing is repeated above
    // it.
    if (page.sectionField < 0 || !page.master->value(record, page.sectionField).toString().isEmpty())
        return -1;
    // Only blank lines left of the section (the space before the next one): nothing to go on with.
    const auto blank = [&](int r) {
        for (int f = 0; f < page.master->fields().size(); ++f) {
            if (!page.master->value(r, f).toString().isEmpty())
                return false;
        }
        return true;
    };
    bool goesOn = false;
    // It scans the record and the rest of its section. If all of them are entirely blank, the
    // heading is not repeated.
    for (int r = record; r < page.master->recordCount() && (r == record || page.master->value(r, page.sectionField).toString().isEmpty()); ++r)
        goesOn = goesOn || !blank(r);
    if (!goesOn)
        return -1;
    // The heading is the nearest earlier record with a section value; -1 when rows without one
    // come first.
    for (int r = record - 1; r >= 0; --r) {
        if (!page.master->value(r, page.sectionField).toString().isEmpty())
            return r;
    }
    return -1;
}

double ReportLayout::recordHeight(const CompiledPage &page, int record) const
{
    // When the band does not stretch, recordHeights stays empty and every record takes the band's
    // designed height.
    return page.recordHeights.isEmpty() ? page.masterData.band->height : page.recordHeights.at(record);
}

double ReportLayout::stretchedHeight(const CompiledBand &band, double bandWidth, const ExpansionContext &context) const
{
    Sheet scratch;
    placeBand(scratch, band, QPointF(0, 0), bandWidth, context);
    // The band never shrinks below its design; a grown text's bottom, measured from origin 0, can
    // raise it.
    double height = band.band->height;
    for (const PlacedText &text : std::as_const(scratch.texts))
        height = std::max(height, text.box.bottom());
    return height;
}

void ReportLayout::placeBand(Sheet &sheet, const CompiledBand &band, const QPointF &origin, double bandWidth,
                             const ExpansionContext &context) const
{
    QVarLengthArray<const CompiledObject *, 16> order;
    for (int i : band.order)
        order.append(&band.objects.at(i));
    QVarLengthArray<QRectF, 16> designed;
    for (const CompiledObject *object : order) {
        QRectF box = object->object->box;
        // A centred object is moved to the middle of bandWidth, measured from the band's left,
        // before the origin is added.
        if (object->object->centred)
            box.moveLeft((bandWidth - box.width()) / 2);
        designed.append(box);
    }
    QVarLengthArray<double, 16> shift(order.size(), 0.0);

    for (int i = 0; i < order.size(); ++i) {
        // Example: A at top 0, height 20, grows to 40, so growth is 20. B, designed at top 25
        // below A and overlapping it horizontally, gets shift 20 and is placed at 45. Shifts add
        // up, and are judged by designed boxes, not shifted ones.
        const QRectF box = designed.at(i).translated(origin + QPointF(0, shift.at(i)));
        PlacedText placed = placeText(*order.at(i), box, context);
        const double growth = placed.box.height() - box.height();
        if (growth > epsilon) {
            for (int j = 0; j < order.size(); ++j) {
                if (j != i && designed.at(j).top() >= designed.at(i).bottom() - epsilon
                    && overlapsHorizontally(designed.at(i), designed.at(j)))
                    shift[j] += growth;
            }
        }
        sheet.texts.append(std::move(placed));
    }
}

PlacedText ReportLayout::placeText(const CompiledObject &compiled, const QRectF &designedBox,
                                   const ExpansionContext &context) const
{
    const TextObject &object = *compiled.object;
    PlacedText placed;
    placed.name = object.name;
    placed.font = object.font;
    placed.frame = object.frame;
    placed.box = designedBox;
    // A bound field goes through boundText only when the context has a record source; otherwise
    // the object's expanded text is used.
    placed.text = compiled.boundField >= 0 && context.recordSource ? boundText(compiled, context)
                                                                   : compiled.text.expand(context, m_settings);
    // The reference is into a cache entry or into m_unsharedFit, and the next fittedText() call
    // may move or overwrite either, so it is used at once.
    const FittedText &fitted = fittedText(compiled, placed.text, designedBox, context);
    placed.box.setHeight(fitted.height);

    const double lineHeight = m_fitter.lineHeight(object.font);
    const QRectF &box = placed.box;
    // The lines' own height: textHeight less the two paddings it includes, used to place the block
    // under VAlign.
    const double block = TextFitter::textHeight(int(fitted.lines.size()), lineHeight) - 2 * paddingY;
    double y = box.top() + paddingY;
    if (object.vAlign == VAlign::Middle)
        y = box.top() + (box.height() - block) / 2;
    else if (object.vAlign == VAlign::Bottom)
        y = box.bottom() - paddingY - block;
    // Flags when the kept lines, with padding, exceed the box; this is possible for a box that
    // does not grow, where fit() allows a quarter line over.
    placed.overflows = block + 2 * paddingY > box.height() + epsilon;
    const double ascent = m_fitter.ascent(object.font);
    placed.lines.reserve(fitted.lines.size());
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        double x = box.left() + paddingX;
        if (object.hAlign != HAlign::Left) {
            const double w = fitted.widths.at(i);
            x = object.hAlign == HAlign::Center ? box.left() + (box.width() - w) / 2
                                                : box.right() - paddingX - w;
        }
        // The origin is on the baseline: the line's top plus the font's ascent.
        placed.lines.append(PlacedLine{fitted.lines.at(i), QPointF(x, y + ascent), fitted.runs.at(i)});
        y += lineHeight + lineGap;
    }
    return placed;
}

QString ReportLayout::boundText(const CompiledObject &compiled, const ExpansionContext &context) const
{
    const ReportSource &source = *context.recordSource;
    const schema::FieldDef &field = source.fields().at(compiled.boundField);
    const QVariant value = source.value(context.record, compiled.boundField);
    // A null value prints nothing and is not cached.
    if (value.isNull())
        return QString();
    // Dates, times and numbers by a key that is the same exactly when the text is.
    qint64 key = 0;
    switch (field.kind) {
    case schema::FieldKind::Date:
        key = value.toDate().toJulianDay();
        break;
    case schema::FieldKind::Time: {
        const QTime time = value.toTime();
        // An invalid time has no key, so it is formatted every time.
        if (!time.isValid())
            return displayText(field, value, m_settings);
        key = time.msecsSinceStartOfDay();
        break;
    }
    case schema::FieldKind::Integer:
        key = value.toInt();
        break;
    case schema::FieldKind::Text:
    case schema::FieldKind::LongText:
        // Text fields are formatted every time; only values with an integer key are cached.
        return displayText(field, value, m_settings);
    }
    const auto found = compiled.valueTexts.constFind(key);
    if (found != compiled.valueTexts.cend())
        return *found;
    // On reaching the limit, the whole cache is dropped at once rather than trimmed.
    if (compiled.valueTexts.size() >= textCacheLimit)
        compiled.valueTexts.clear();
    return *compiled.valueTexts.insert(key, displayText(field, value, m_settings));
}

const ReportLayout::FittedText &ReportLayout::fittedText(const CompiledObject &compiled, const QString &text,
                                                         const QRectF &designedBox,
                                                         const ExpansionContext &context) const
{
    // A list's fit depends on the record's count of items, not on its text
    // alone. Every other fit depends on the text and the box: a sheet's own
    // objects (its column headings) repeat on every sheet of a long table.
    if (compiled.listCountField >= 0 && context.recordSource) {
        m_unsharedFit = fit(compiled, text, designedBox, context);
        return m_unsharedFit;
    }
    // Cached fits hold only for one box size. A new size or a full cache clears them, and
    // lastFitted is reset with them, since it pointed into the cleared hash.
    if (compiled.fittedBox != designedBox.size() || compiled.fitted.size() >= textCacheLimit) {
        compiled.fitted.clear();
        compiled.fittedBox = designedBox.size();
        compiled.lastFitted = nullptr;
    }
    // The same text as the previous record skips the hash lookup.
    if (compiled.lastFitted && compiled.lastText == text)
        return *compiled.lastFitted;
    auto found = compiled.fitted.constFind(text);
    if (found == compiled.fitted.cend())
        found = compiled.fitted.insert(text, fit(compiled, text, designedBox, context));
    // Set after the insertion, the only change that moves the entries.
    compiled.lastText = text;
    compiled.lastFitted = &*found;
    return *found;
}

ReportLayout::FittedText ReportLayout::fit(const CompiledObject &compiled, const QString &text,
                                           const QRectF &designedBox, const ExpansionContext &context) const
{
    const TextObject &object = *compiled.object;
    FittedText fitted;
    fitted.height = designedBox.height();
    QStringList lines = m_fitter.wrap(object.font, text, designedBox.width());
    const double lineHeight = m_fitter.lineHeight(object.font);
    if (object.grows) {
        // A growing box keeps all wrapped lines, or at most maxLines with the last one ended by an
        // ellipsis. Its height is then at least the designed one.
        if (object.maxLines > 0 && lines.size() > object.maxLines) {
            lines = lines.mid(0, object.maxLines);
            if (object.ellipsis)
                lines.last() = m_fitter.withEllipsis(object.font, lines.last(), designedBox.width());
        }
        fitted.height = std::max(designedBox.height(), TextFitter::textHeight(int(lines.size()), lineHeight));
    } else {
        // The lines that fit, and always the first. A line counts as fitting
        // when no more than a quarter of its height, the room above capitals
        // and the descenders, would be cut at the box's edges; painting clips there.
        const double tolerance = lineHeight / 4;
        qsizetype keep = lines.size();
        // Example: lineHeight 16 gives tolerance 4. Lines are dropped while textHeight(keep) less
        // the paddings exceeds the box height + 4, but the first line is always kept.
        while (keep > 1
               && TextFitter::textHeight(int(keep), lineHeight) - 2 * paddingY > designedBox.height() + tolerance)
            --keep;
        // A list is rebuilt to fit the kept lines, and it shortens itself, so cut below is then
        // false.
        if (compiled.listCountField >= 0 && context.recordSource) {
            lines = fittedList(compiled, text, context, int(keep), designedBox.width());
            keep = lines.size();
        }
        const bool cut = keep < lines.size();
        lines = lines.mid(0, keep);
        if (cut && object.ellipsis)
            lines.last() = m_fitter.withEllipsis(object.font, lines.last(), designedBox.width());
    }
    for (const QString &line : std::as_const(lines)) {
        // Widths are measured only for centred or right alignment, the only cases placeText()
        // reads them.
        if (object.hAlign != HAlign::Left)
            fitted.widths.append(m_fitter.width(object.font, line));
        // An empty line gets no glyph runs.
        fitted.runs.append(line.isEmpty() ? QList<QGlyphRun>() : m_fitter.glyphRuns(object.font, line));
    }
    fitted.lines = std::move(lines);
    return fitted;
}

// The first items that fit in maxLines, with the count of the others after
// them; all items when they fit as they are.
QStringList ReportLayout::fittedList(const CompiledObject &compiled, const QString &text, const ExpansionContext &context,
                                     int maxLines, double width) const
{
    const TextObject &object = *compiled.object;
    const QStringList items = text.isEmpty() ? QStringList() : text.split(object.listSeparator);
    // The count field may report more items than the text holds; the larger number is what is
    // counted.
    const int total = std::max(int(items.size()),
                               context.recordSource->value(context.record, compiled.listCountField).toInt());
    const auto linesFor = [&](int shown) {
        QString joined = items.mid(0, shown).join(object.listSeparator);
        // For example, 5 items with 2 shown: the two joined, a separator, then moreItems with 3
        // filled in.
        if (shown < total)
            joined += (shown > 0 ? object.listSeparator : QString()) + object.moreItems.arg(total - shown);
        return m_fitter.wrap(object.font, joined, width);
    };
    // Fewer items never need more lines, so the most that fit are found by halving.
    int low = 0;
    int high = int(items.size());
    while (low < high) {
        // Rounding up keeps the search moving when low = high − 1. Example: with 5 items, middle
        // is 3; if it fits, low = 3 and the next middle is 4; if not, high = 2.
        const int middle = (low + high + 1) / 2;
        if (linesFor(middle).size() <= maxLines)
            low = middle;
        else
            high = middle - 1;
    }
    // Zero items fitting with a non-empty list falls through. An empty list returns linesFor(0),
    // which holds just the count of others when the count field is above zero.
    if (low > 0 || items.isEmpty())
        return linesFor(low);
    // Not even the first item fits: it is shortened, so that the cell never
    // shows the count of the others alone.
    const QString rest = total > 1 ? object.listSeparator + object.moreItems.arg(total - 1) : QString();
    // At least one line is kept even when maxLines is 0. The last line is shortened so that the
    // ellipsis and the rest fit together within the width.
    QStringList lines = m_fitter.wrap(object.font, items.first(), width).mid(0, std::max(maxLines, 1));
    lines.last() = m_fitter.withEllipsis(object.font, lines.last(), width - m_fitter.width(object.font, rest)) + rest;
    return lines;
}

} // namespace core::report
