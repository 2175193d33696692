// Drawing of the protocol's chart with QPainter, for the PDF page.
#include "core/protocol/protocol_chart.h"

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

// A tick step of 1, 2 or 5 times a power of ten giving at most about ten steps.
double tickStep(double span)
{
    const double raw = span / 10;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10 * power;
}

struct ValueRange {
    double low = 0;
    double high = 100;
    double step = 10;
};

ValueRange valueRange(const ChartPoints &points)
{
    ValueRange range;
    const QList<QPointF> &any = points.setTemp.isEmpty() ? points.boilerTemp : points.setTemp;
    if (any.isEmpty())
        return range;
    double low = any.first().y();
    double high = low;
    for (const QList<QPointF> *series : {&points.setTemp, &points.boilerTemp}) {
        for (const QPointF &p : *series) {
            low = std::min(low, p.y());
            high = std::max(high, p.y());
        }
    }
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    // Temperatures are whole degrees: no step below one.
    range.step = std::max(1.0, tickStep(high - low));
    range.low = std::floor(low / range.step) * range.step;
    range.high = std::ceil(high / range.step) * range.step;
    return range;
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
    const ValueRange range = valueRange(points);
    const int count = points.positions;

    // Legend at the right: a short line in the series' colour before each title.
    const QStringList titles{QStringLiteral("Solltemperatur (°C)"), QStringLiteral("Kesseltemperatur (°C)")};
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
