// Painting of the report's sheets: frames, texts and charts.
#include "core/report/report_painter.h"

#include <QPainterPath>
#include <algorithm>
#include <map>
#include <vector>

namespace core::report {

namespace {

// The frame lines of a sheet, drawn as one path: a line shared by two
// neighbouring cells is drawn once, and lines that continue each other are
// joined, which keeps a long table's page content small.
class FrameLines {
public:
    void add(const QRectF &box, int sides)
    {
        if (sides & FrameLeft)
            addVertical(box.left(), box.top(), box.bottom());
        if (sides & FrameRight)
            addVertical(box.right(), box.top(), box.bottom());
        if (sides & FrameTop)
            addHorizontal(box.top(), box.left(), box.right());
        if (sides & FrameBottom)
            addHorizontal(box.bottom(), box.left(), box.right());
    }

    QPainterPath path() const
    {
        QPainterPath path;
        const auto addRuns = [&](const Segments &segments, bool horizontal) {
            for (const auto &[key, line] : segments) {
                const double at = line.at;
                for (const auto &[from, to] : merged(line.spans)) {
                    path.moveTo(horizontal ? QPointF(from, at) : QPointF(at, from));
                    path.lineTo(horizontal ? QPointF(to, at) : QPointF(at, to));
                }
            }
        };
        addRuns(m_horizontal, true);
        addRuns(m_vertical, false);
        return path;
    }

private:
    // Positions closer than this are the same line (sizes come from millimetres).
    static constexpr double tolerance = 1e-3;
    using Spans = std::vector<std::pair<double, double>>;
    struct Line {
        double at = 0;   // the y of a horizontal line, the x of a vertical one
        Spans spans;
    };
    using Segments = std::map<qint64, Line>;

    static void add(Segments &segments, double at, double from, double to)
    {
        Line &line = segments[qRound64(at / tolerance)];
        if (line.spans.empty())
            line.at = at;
        line.spans.push_back({from, to});
    }
    void addHorizontal(double y, double x1, double x2) { add(m_horizontal, y, x1, x2); }
    void addVertical(double x, double y1, double y2) { add(m_vertical, x, y1, y2); }

    static Spans merged(Spans spans)
    {
        std::sort(spans.begin(), spans.end());
        Spans joined;
        for (const auto &span : spans) {
            if (!joined.empty() && span.first <= joined.back().second + tolerance)
                joined.back().second = std::max(joined.back().second, span.second);
            else
                joined.push_back(span);
        }
        return joined;
    }

    Segments m_horizontal;
    Segments m_vertical;
};

// Glyphs of one font gathered across the sheet and drawn as one glyph run:
// the PDF then holds one text object per font and sheet instead of one per cell.
class GlyphBatch {
public:
    explicit GlyphBatch(QPainter &painter) : m_painter(painter) {}
    ~GlyphBatch() { flush(); }

    void add(const QGlyphRun &run, const QPointF &origin)
    {
        if (!(run.rawFont() == m_font)) {
            flush();
            m_font = run.rawFont();
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        m_glyphs.append(glyphs);
        for (const QPointF &p : positions)
            m_positions.append(p + origin);
    }

    void flush()
    {
        if (m_glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_font);
        run.setGlyphIndexes(m_glyphs);
        run.setPositions(m_positions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        m_glyphs.clear();
        m_positions.clear();
    }

private:
    QPainter &m_painter;
    QRawFont m_font;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

} // namespace

void paintSheet(QPainter &painter, const Sheet &sheet, const ChartPainter &chartPainter)
{
    const QPen line(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    FrameLines frames;
    if (sheet.frame)
        frames.add(sheet.printable, FrameAll);
    for (const PlacedText &text : sheet.texts) {
        if (text.frame != FrameNone)
            frames.add(text.box, text.frame);
    }
    painter.drawPath(frames.path());

    GlyphBatch batch(painter);
    for (const PlacedText &text : sheet.texts) {
        // Texts that reach beyond their box are clipped at its edges, each by itself.
        if (text.overflows) {
            batch.flush();
            painter.save();
            painter.setClipRect(text.box, Qt::IntersectClip);
        }
        for (const PlacedLine &l : text.lines) {
            if (l.text.isEmpty())
                continue;
            for (const QGlyphRun &run : l.runs)
                batch.add(run, l.origin);
        }
        if (text.overflows) {
            batch.flush();
            painter.restore();
        }
    }
    batch.flush();

    for (const PlacedPicture &picture : sheet.pictures)
        painter.drawImage(picture.box, picture.image);

    for (const PlacedChart &chart : sheet.charts) {
        painter.save();
        chartPainter(painter, chart);
        painter.restore();
    }
}

} // namespace core::report
