// Reads the chart's points straight from the loaded rows, so that a log of 100,000 lines stays quick.
#include "core/chart/chart_points.h"

#include "core/analysis/log_figures.h"
#include "core/data/field_names.h"
#include "core/data/table_object.h"

namespace core {

ChartPoints chartPoints(const TableObject &logData, const ChartRule &rule)
{
    ChartPoints points;
    const int rows = logData.recordCount();
    if (rows == 0)
        return points;

    const int setColumn = logData.requiredFieldIndex(fields::set_temp);
    const int boilerColumn = logData.requiredFieldIndex(fields::boiler_temp);
    const int dateColumn = logData.requiredFieldIndex(fields::log_date);
    const int messageColumn = logData.requiredFieldIndex(fields::message);

    points.setTemp.reserve(rows);
    points.boilerTemp.reserve(rows);
    if (rule.dateLabels)
        points.labels.reserve(rows);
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
        const bool message = rule.rowsAndMarks && core::analysis::isMessageText(logData.valueAt(row, messageColumn).toString());
        const QVariant setValue = logData.valueAt(row, setColumn);
        // toInt() reads an empty (null) field as 0.
        const int setTemp = setValue.toInt();
        if (rule.positiveSetTempOnly && setTemp <= 0) {
            if (message)
                gap.append(row);
            continue;
        }
        closeGap();
        const qreal x = qreal(points.positions++);
        if (!(rule.emptyGivesNoPoint && setValue.isNull()))
            points.setTemp.append(QPointF(x, setTemp));
        const QVariant boilerValue = logData.valueAt(row, boilerColumn);
        if (!(rule.emptyGivesNoPoint && boilerValue.isNull()))
            points.boilerTemp.append(QPointF(x, boilerValue.toInt()));
        if (rule.dateLabels)
            points.labels.append(logData.textAt(row, dateColumn));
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

} // namespace core
