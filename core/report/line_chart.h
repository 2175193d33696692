// A flat line chart for the PDF: series of lines over an x range, labelled x positions, the value axis and the legend.
#pragma once

#include "core/chart/axis_scale.h"

#include <QColor>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <utility>

namespace core::report {

// Every chart of a log, on screen and on paper, draws the set temperature
// in red and the boiler temperature in navy.
inline const QColor setTempColour{255, 0, 0};
inline const QColor boilerTempColour{0, 0, 128};

struct ChartSeries {
    QString title;
    QColor colour;
    QList<QList<QPointF>> lines;   // in chart coordinates; each is drawn as one line, with no line between them
    int layer = 0;                 // series of a higher layer are drawn over those of a lower one
};

struct LineChart {
    QList<ChartSeries> series;   // in legend order; drawn by layer, then in this order
    double xLow = 0;             // the x range; when it is empty every point stands in the middle
    double xHigh = 0;
    // Ascending x positions with their labels below the plot and a dotted
    // line up through it; a label that would run into the one before is left out.
    QList<std::pair<double, QString>> xLabels;
    std::optional<chart::ValueSpan> values;   // none: the axis spans 0 to 100
    // x ranges shaded behind the lines, with their title in the legend when there are any.
    QList<std::pair<double, double>> shaded;
    QString shadedTitle;
};

// Draws the chart into box: a white ground, the value axis on the left with
// grid lines (up to ten ticks), the labels below, the legend at the right and
// no title. Painter coordinates are px at 96 per inch.
void paintLineChart(QPainter &painter, const QRectF &box, const LineChart &chart);

} // namespace core::report
