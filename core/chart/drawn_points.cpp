// Thinning of a long line to what its pixel columns can show: first, lowest, highest and last point of each column.
#include "core/chart/drawn_points.h"

#include "core/chart/chart_points.h"

#include <algorithm>

namespace core::chart {

namespace {

template <class Points>
QList<QPointF> drawnFrom(const Points &points, int first, int last, int columns)
{
    first = std::max(first, 0);
    last = std::min(last, int(points.size()) - 1);
    if (first > last)
        return {};
    const qsizetype count = last - first + 1;
    if (columns <= 0 || count <= 2 * qsizetype(columns))
        return points.mid(first, count);

    QList<QPointF> drawn;
    drawn.reserve(4 * columns);
    // Column c holds the points from first + c * count / columns on.
    for (qsizetype column = 0; column < columns; ++column) {
        const qsizetype begin = first + column * count / columns;
        const qsizetype end = first + (column + 1) * count / columns;   // one past the column's last point
        if (begin >= end)
            continue;
        qsizetype low = begin;
        qsizetype high = begin;
        for (qsizetype i = begin + 1; i < end; ++i) {
            if (points.at(i).y() < points.at(low).y())
                low = i;
            if (points.at(i).y() > points.at(high).y())
                high = i;
        }
        qsizetype picked[] = {begin, std::min(low, high), std::max(low, high), end - 1};
        qsizetype previous = -1;
        for (const qsizetype i : picked) {
            if (i != previous)
                drawn.append(points.at(i));
            previous = i;
        }
    }
    return drawn;
}

} // namespace

QList<QPointF> drawnPoints(const QList<QPointF> &points, int first, int last, int columns)
{
    return drawnFrom(points, first, last, columns);
}

QList<QPointF> drawnPoints(const ChartTemps &points, int first, int last, int columns)
{
    return drawnFrom(points, first, last, columns);
}

} // namespace core::chart
