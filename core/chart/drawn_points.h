// The points a line series needs to draw a long stretch of points exactly at a given width.
#pragma once

#include <QList>
#include <QPointF>

namespace core::chart {

class ChartTemps;

// The points first to last (indices into points, inclusive) as a line over
// `columns` pixel columns draws them: where a column holds more than four
// points, only its first, lowest, highest and last point in their own order;
// a line through these covers the same pixels as one through all of them.
// Stretches of at most two points per column come back whole. Work and
// result grow with the stretch and the columns, not with the whole list.
QList<QPointF> drawnPoints(const QList<QPointF> &points, int first, int last, int columns);
QList<QPointF> drawnPoints(const ChartTemps &points, int first, int last, int columns);

} // namespace core::chart
