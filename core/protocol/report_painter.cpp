// Painting of the report's sheets: frames, texts and charts.
#include "core/protocol/report_painter.h"

namespace core::report {

namespace {

// sides is a bitmask of Frame flags; each flag set draws one edge, so FrameAll draws all four.
void paintFrame(QPainter &painter, const QRectF &box, int sides)
{
    if (sides & FrameLeft)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (sides & FrameTop)
        painter.drawLine(box.topLeft(), box.topRight());
    if (sides & FrameRight)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (sides & FrameBottom)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
}

} // namespace

void paintSheet(QPainter &painter, const Sheet &sheet, const TextFitter &fitter, const ChartPainter &chartPainter)
{
    // Uses flat caps and miter joins so that edges meet at corners without overhang. NoBrush keeps
    // frames from filling their boxes.
    const QPen line(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    // Frames the printable area when the sheet asks for it, before any text is drawn.
    if (sheet.frame)
        paintFrame(painter, sheet.printable, FrameAll);

    // Changes the font only when a text's FontSpec differs from the last one set. current points
    // into sheet.texts, which outlive the loop.
    const FontSpec *current = nullptr;
    for (const PlacedText &text : sheet.texts) {
        if (text.frame != FrameNone)
            paintFrame(painter, text.box, text.frame);
        // A text whose lines are all empty still gets its frame, drawn above, but no font change
        // or drawing.
        bool anything = false;
        for (const PlacedLine &l : text.lines)
            anything = anything || !l.text.isEmpty();
        if (!anything)
            continue;
        if (!current || !(*current == text.font)) {
            painter.setFont(fitter.font(text.font));
            current = &text.font;
        }
        // Clips only overflowing texts to their box. save/restore keeps the clip from reaching the
        // next text.
        if (text.overflows) {
            painter.save();
            painter.setClipRect(text.box, Qt::IntersectClip);
        }
        for (const PlacedLine &l : text.lines) {
            if (!l.text.isEmpty())
                painter.drawText(l.origin, l.text);
        }
        if (text.overflows)
            painter.restore();
    }
    for (const PlacedChart &chart : sheet.charts) {
        // Each chart painter runs inside its own save/restore, so its pen, brush or clip cannot
        // leak into the next chart.
        painter.save();
        chartPainter(painter, chart);
        painter.restore();
    }
}

} // namespace core::report
