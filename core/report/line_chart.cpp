// Drawing of the PDF's line charts with QPainter.
#include "core/report/line_chart.h"

#include "core/chart/drawn_points.h"
#include "core/report/text_fitter.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace core::report {

namespace {

const QColor gridColour(192, 192, 192);
const QColor shadedColour(225, 225, 225);
// A line keeps per column of this fraction of a px (at 96 per inch) its first,
// lowest, highest and last point: at any zoom a reader uses, the same line.
constexpr double drawnColumnsPerPixel = 8;

QFont chartFont(double points)
{
    QFont font(resolvedFamily(QStringLiteral("Arial")));
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void paintLineChart(QPainter &painter, const QRectF &box, const LineChart &chart)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, Qt::white);

    const QFont font = chartFont(8);
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    // Without a value span the axis runs from 0 to 100 in steps of 10, which gives eleven ticks.
    const chart::AxisScale range = chart.values ? chart::axisScale(chart.values->low, chart.values->high, 10) : chart::AxisScale{0, 100, 10};

    // Legend at the right: a short line in the series' colour before each title.
    const double swatch = 20;
    double titleWidth = 0;
    for (const ChartSeries &series : chart.series)
        titleWidth = std::max(titleWidth, fm.horizontalAdvance(series.title));
    // The widest title plus 20 for the swatch plus 18 for three 6 px gaps (before the swatch,
    // after it and at the right edge): a title 60 px wide gives a legend 98 px wide.
    const double legendWidth = titleWidth + swatch + 18;
    const double rowHeight = fm.height() + 4;
    const bool shadedInLegend = !chart.shaded.isEmpty() && !chart.shadedTitle.isEmpty();
    // The legend has one row per series, one more when the shaded ranges have a title, and 4 px of
    // padding above and below: two series with rows 16 px high give a height of 40.
    const QRectF legend(box.right() - legendWidth - 6, box.top() + 10, legendWidth,
                        double(chart.series.size() + (shadedInLegend ? 1 : 0)) * rowHeight + 8);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(legend);
    for (int i = 0; i < chart.series.size(); ++i) {
        const double y = legend.top() + 4 + i * rowHeight + rowHeight / 2;
        painter.setPen(QPen(chart.series.at(i).colour, 2));
        painter.drawLine(QPointF(legend.left() + 6, y), QPointF(legend.left() + 6 + swatch, y));
        painter.setPen(Qt::black);
        // The baseline is set to y - height/2 + ascent so that the text sits centred on the swatch
        // line.
        painter.drawText(QPointF(legend.left() + 12 + swatch, y - fm.height() / 2 + fm.ascent()), chart.series.at(i).title);
    }
    if (shadedInLegend) {
        const double y = legend.top() + 4 + double(chart.series.size()) * rowHeight + rowHeight / 2;
        painter.fillRect(QRectF(legend.left() + 6, y - 4, swatch, 8), shadedColour);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(legend.left() + 12 + swatch, y - fm.height() / 2 + fm.ascent()), chart.shadedTitle);
    }

    // Plot area: value labels on the left, x labels below.
    double labelWidth = 0;
    // The bound high + step/2 keeps the top tick when repeated additions land just above high; for
    // 0 to 100 in steps of 10 it still gives 11 labels.
    for (double v = range.low; v <= range.high + range.step / 2; v += range.step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::number(v, 'f', 0)));
    // The plot stops 16 px left of the legend, so lines never run under it, and leaves one label
    // row plus 12 px below.
    const QRectF plot(QPointF(box.left() + labelWidth + 12, box.top() + 10),
                      QPointF(legend.left() - 16, box.bottom() - fm.height() - 12));

    const auto yOf = [&](double value) {
        // The value is mapped linearly, upward from the bottom: with an axis from 0 to 100, a
        // value of 25 lands a quarter of the height above plot.bottom().
        return plot.bottom() - (value - range.low) / (range.high - range.low) * plot.height();
    };
    const bool spread = chart.xHigh > chart.xLow;
    const auto xOf = [&](double x) {
        // With xLow 0 and xHigh 10, an x of 5 lands mid-plot; when xHigh is not above xLow, every
        // x lands at the centre.
        return spread ? plot.left() + (x - chart.xLow) / (chart.xHigh - chart.xLow) * plot.width() : plot.center().x();
    };

    for (const auto &[from, to] : chart.shaded) {
        // The range is clamped to the plot, so a shaded range that reaches past the x range fills
        // only up to the axes.
        const double left = std::clamp(xOf(from), plot.left(), plot.right());
        const double right = std::clamp(xOf(to), plot.left(), plot.right());
        painter.fillRect(QRectF(QPointF(left, plot.top()), QPointF(right, plot.bottom())), shadedColour);
    }

    painter.setBrush(Qt::NoBrush);
    for (double v = range.low; v <= range.high + range.step / 2; v += range.step) {
        const double y = yOf(v);
        painter.setPen(QPen(gridColour, 1, Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(plot.left() - 4, y), QPointF(plot.left(), y));
        const QString text = QString::number(v, 'f', 0);
        painter.drawText(QPointF(plot.left() - 6 - fm.horizontalAdvance(text), y - fm.height() / 2 + fm.ascent()),
                         text);
    }

    double lastRight = -1e9;
    for (const auto &[at, label] : chart.xLabels) {
        const double x = xOf(at);
        const double w = fm.horizontalAdvance(label);
        // Each label is centred on its x but kept inside the box. A label whose left edge falls
        // within 8 px of the last drawn label's right edge is skipped along with its grid line and
        // tick, and only drawn labels advance lastRight.
        const double left = std::clamp(x - w / 2, box.left(), box.right() - w);
        if (left < lastRight + 8)
            continue;
        painter.setPen(QPen(gridColour, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        painter.drawText(QPointF(left, plot.bottom() + 6 + fm.ascent()), label);
        lastRight = left + w;
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    painter.save();
    // The clip reaches 1 px beyond the plot so the 1.5 px pen is not cut at the edges, while
    // points outside the value range are cut off.
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    QList<const ChartSeries *> drawn;
    for (const ChartSeries &series : chart.series)
        drawn.append(&series);
    // The stable sort keeps legend order within a layer, and series of a higher layer are drawn
    // later, so they sit on top.
    std::stable_sort(drawn.begin(), drawn.end(), [](const ChartSeries *a, const ChartSeries *b) { return a->layer < b->layer; });
    for (const ChartSeries *s : std::as_const(drawn)) {
        const ChartSeries &series = *s;
        painter.setPen(QPen(series.colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QList<QPointF> &points : series.lines) {
            if (points.isEmpty())
                continue;
            // A line of a million points would make a page of many megabytes
            // that no printer shows finer than a few columns per pixel.
            const double width = std::abs(xOf(points.constLast().x()) - xOf(points.constFirst().x()));
            // A line spanning 300 px on the page gets 300 × 8 + 1 = 2401 columns, whatever its
            // point count.
            const int columns = int(std::ceil(width * drawnColumnsPerPixel)) + 1;
            // The indices 0 to size − 1 hand drawnPoints the whole line.
            const QList<QPointF> drawn = chart::drawnPoints(points, 0, int(points.size()) - 1, columns);
            QPolygonF line;
            line.reserve(drawn.size());
            for (const QPointF &p : drawn)
                line.append(QPointF(xOf(p.x()), yOf(p.y())));
            painter.drawPolyline(line);
        }
    }
    // Only the clip and pen changes made after save are undone; the antialiasing, font and empty
    // brush set earlier stay on the painter.
    painter.restore();
}

} // namespace core::report
