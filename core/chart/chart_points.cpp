// Reads the chart's points line by line, so that a log of a million lines leaves no copy of itself behind.
#include "core/chart/chart_points.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace core::chart {

// Keeps y as an int, cut towards zero, in two bytes until one value falls outside the qint16
// range. Then every earlier value is copied once into the four-byte list, and the series stays
// wide from then on.
void ChartTemps::append(const QPointF &point)
{
    const int value = int(point.y());
    if (!m_wide && (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())) {
        // Takes over at least the room already reserved, so a reserve made for the whole log still
        // holds after the switch.
        m_wideValues.reserve(std::max(m_values.capacity(), m_values.size() + 1));
        for (const qint16 narrow : std::as_const(m_values))
            m_wideValues.append(narrow);
        // Assigning an empty list frees the narrow buffer rather than only clearing it.
        m_values = {};
        m_wide = true;
    }
    if (m_wide)
        m_wideValues.append(value);
    else
        m_values.append(qint16(value));
}

void ChartTemps::reserve(qsizetype count)
{
    if (m_wide)
        m_wideValues.reserve(count);
    else
        m_values.reserve(count);
}

// Each point's x is its index, as at() gives it.
QList<QPointF> ChartTemps::mid(qsizetype first, qsizetype count) const
{
    QList<QPointF> points;
    points.reserve(count);
    for (qsizetype i = first; i < first + count; ++i)
        points.append(at(i));
    return points;
}

namespace {

// One pass over the lines. x positions, marks, rows and, for ChartPoints only, day starts are
// built together.
template <class Points>
Points collectPoints(const common::LogLines &lines, const ChartRule &rule)
{
    Points points;
    const int rows = lines.size();
    if (rows == 0)
        return points;

    points.setTemp.reserve(rows);
    points.boilerTemp.reserve(rows);
    if (rule.rowsAndMarks)
        points.rows.reserve(rows);

    // Message rows without a point since the last point, placed once the
    // next point (or the end) closes their gap.
    QList<int> gap;
    // Spreads the waiting rows evenly between the last point (positions - 1) and the next one.
    // With positions 3 and two rows waiting, they land at 2 + 1/3 and 2 + 2/3. Before any point,
    // before is -1, so they fall between -1 and 0.
    const auto closeGap = [&] {
        const qreal before = qreal(points.positions) - 1;
        for (int i = 0; i < gap.size(); ++i)
            points.marks.append({before + qreal(i + 1) / qreal(gap.size() + 1), gap.at(i)});
        gap.clear();
    };

    for (int row = 0; row < rows; ++row) {
        const common::LogLine line = lines.at(row);
        const bool message = rule.rowsAndMarks && common::isMessageText(line.message);
        // A missing set temperature counts as 0, so under positiveSetTempOnly such a row gives no
        // point.
        const int setTemp = line.setTemp.value_or(0);
        if (rule.positiveSetTempOnly && setTemp <= 0) {
            if (message)
                gap.append(row);
            continue;
        }
        // The gap must close before positions grows, so that its rows fall before this point and
        // not after it.
        closeGap();
        const qreal x = qreal(points.positions++);
        // Under emptyGivesNoPoint the x position is still used up, so the series' next point keeps
        // its true place.
        if (!(rule.emptyGivesNoPoint && !line.setTemp))
            points.setTemp.append(QPointF(x, setTemp));
        if (!(rule.emptyGivesNoPoint && !line.boilerTemp))
            points.boilerTemp.append(QPointF(x, line.boilerTemp.value_or(0)));
        // Only ChartPoints has dayStarts, so this branch is compiled only for it.
        if constexpr (std::is_same_v<Points, ChartPoints>) {
            if (rule.dateLabels && (points.dayStarts.isEmpty() || points.dayStarts.constLast().second != line.date))
                points.dayStarts.append({int(x), line.date});
        }
        if (rule.rowsAndMarks)
            points.rows.append(row);
        if (message)
            points.marks.append({x, row});
    }
    // With no point at all, the waiting rows are dropped, so an empty chart gets no marks.
    if (points.positions == 0)
        gap.clear();
    // Rows after the last point n - 1 land between n - 1 and n.
    closeGap();
    return points;
}

} // namespace

ChartPoints chartPoints(const common::LogLines &lines, const ChartRule &rule)
{
    return collectPoints<ChartPoints>(lines, rule);
}

DetailsChartPoints detailsChartPoints(const common::LogLines &lines)
{
    return collectPoints<DetailsChartPoints>(lines, detailsChartRule);
}

} // namespace core::chart
