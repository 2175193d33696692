// Drawing of the protocol's chart with QPainter, for the PDF page.
#include "core/protocol/protocol_chart.h"

#include "core/chart/axis_scale.h"
#include "core/protocol/text_fitter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace core::protocol {

namespace {

const QColor setColour(255, 0, 0);
const QColor boilerColour(0, 0, 128);
const QColor gridColour(192, 192, 192);

// Up to ten value ticks; a chart without points spans 0 to 100.
AxisScale valueRange(const ChartPoints &points)
{
    const std::optional<ValueSpan> span = valueSpan(points);
    return span ? axisScale(span->low, span->high, 10) : AxisScale{0, 100, 10};
}

QFont chartFont(double points)
{
    QFont font(report::resolvedFamily(QStringLiteral("Arial")));
    font.setPointSizeF(points);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void paintProtocolChart(QPainter &painter, const QRectF &box, const ChartPoints &points)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(box, Qt::white);

    const QFont font = chartFont(8);
    painter.setFont(font);
    const QFontMetricsF fm(font, painter.device());
    const AxisScale range = valueRange(points);
    const int count = points.positions;

    // Legend at the right: a short line in the series' colour before each title.
    const QStringList titles{setTempTitle(), boilerTempTitle()};
    const QList<QColor> colours{setColour, boilerColour};
    const double swatch = 20;
    const double legendWidth = std::max(fm.horizontalAdvance(titles.at(0)), fm.horizontalAdvance(titles.at(1)))
        + swatch + 18;
    const double rowHeight = fm.height() + 4;
    const QRectF legend(box.right() - legendWidth - 6, box.top() + 10, legendWidth, 2 * rowHeight + 8);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(legend);
    for (int i = 0; i < 2; ++i) {
        const double y = legend.top() + 4 + i * rowHeight + rowHeight / 2;
        painter.setPen(QPen(colours.at(i), 2));
        painter.drawLine(QPointF(legend.left() + 6, y), QPointF(legend.left() + 6 + swatch, y));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(legend.left() + 12 + swatch, y - fm.height() / 2 + fm.ascent()), titles.at(i));
    }

    // Plot area: value labels on the left, date labels below.
    double labelWidth = 0;
    for (double v = range.low; v <= range.high + range.step / 2; v += range.step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::number(v, 'f', 0)));
    const QRectF plot(QPointF(box.left() + labelWidth + 12, box.top() + 10),
                      QPointF(legend.left() - 16, box.bottom() - fm.height() - 12));

    const auto yOf = [&](double value) {
        return plot.bottom() - (value - range.low) / (range.high - range.low) * plot.height();
    };
    const double xSpan = count > 1 ? count - 1 : 1;
    const auto xOf = [&](double x) {
        return count > 1 ? plot.left() + x / xSpan * plot.width() : plot.center().x();
    };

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

    // Date labels where the date changes, left out where they would run into the previous one.
    double lastRight = -1e9;
    for (int i = 0; i < points.labels.size(); ++i) {
        if (i > 0 && points.labels.at(i) == points.labels.at(i - 1))
            continue;
        const double x = xOf(i);
        const double w = fm.horizontalAdvance(points.labels.at(i));
        const double left = std::clamp(x - w / 2, box.left(), box.right() - w);
        if (left < lastRight + 8)
            continue;
        painter.setPen(QPen(gridColour, 1, Qt::DotLine));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
        painter.drawText(QPointF(left, plot.bottom() + 6 + fm.ascent()), points.labels.at(i));
        lastRight = left + w;
    }

    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (int s = 0; s < 2; ++s) {
        const QList<QPointF> &series = s == 0 ? points.setTemp : points.boilerTemp;
        if (series.isEmpty())
            continue;
        QPolygonF line;
        line.reserve(series.size());
        for (const QPointF &p : series)
            line.append(QPointF(xOf(p.x()), yOf(p.y())));
        painter.setPen(QPen(colours.at(s), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }
    painter.restore();
}

} // namespace core::protocol
