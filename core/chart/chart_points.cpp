// Reads the chart's points line by line, so that a log of a million lines leaves no copy of itself behind.
#include "core/chart/chart_points.h"

namespace core::chart {

ChartPoints chartPoints(const common::LogLines &lines, const ChartRule &rule)
{
    ChartPoints points;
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
    const auto closeGap = [&] {
        const qreal before = qreal(points.positions) - 1;
        for (int i = 0; i < gap.size(); ++i)
            points.marks.append({before + qreal(i + 1) / qreal(gap.size() + 1), gap.at(i)});
        gap.clear();
    };

    for (int row = 0; row < rows; ++row) {
        const common::LogLine line = lines.at(row);
        const bool message = rule.rowsAndMarks && common::isMessageText(line.message);
        const int setTemp = line.setTemp.value_or(0);
        if (rule.positiveSetTempOnly && setTemp <= 0) {
            if (message)
                gap.append(row);
            continue;
        }
        closeGap();
        const qreal x = qreal(points.positions++);
        if (!(rule.emptyGivesNoPoint && !line.setTemp))
            points.setTemp.append(QPointF(x, setTemp));
        if (!(rule.emptyGivesNoPoint && !line.boilerTemp))
            points.boilerTemp.append(QPointF(x, line.boilerTemp.value_or(0)));
        if (rule.dateLabels && (points.dayStarts.isEmpty() || points.dayStarts.constLast().second != line.date))
            points.dayStarts.append({int(x), line.date});
        if (rule.rowsAndMarks)
            points.rows.append(row);
        if (message)
            points.marks.append({x, row});
    }
    if (points.positions == 0)
        gap.clear();
    closeGap();
    return points;
}

} // namespace core::chart
