// Reads the chart's points straight from the loaded rows, so that a log of 100,000 lines stays quick.
#include "core/chart/chart_points.h"

#include "core/data/table_object.h"

namespace core {

ChartPoints chartPoints(const TableObject &logData, const ChartRule &rule)
{
    ChartPoints points;
    const int rows = logData.recordCount();
    if (rows == 0)
        return points;

    const int setColumn = logData.requiredFieldIndex(QStringLiteral("set_temp"));
    const int boilerColumn = logData.requiredFieldIndex(QStringLiteral("boiler_temp"));
    const int dateColumn = logData.requiredFieldIndex(QStringLiteral("log_date"));

    points.setTemp.reserve(rows);
    points.boilerTemp.reserve(rows);
    if (rule.dateLabels)
        points.labels.reserve(rows);

    for (int row = 0; row < rows; ++row) {
        // toInt() reads an empty (null) field as 0.
        const int setTemp = logData.valueAt(row, setColumn).toInt();
        if (rule.positiveSetTempOnly && setTemp <= 0)
            continue;
        const qreal x = qreal(points.setTemp.size());
        points.setTemp.append(QPointF(x, setTemp));
        points.boilerTemp.append(QPointF(x, logData.valueAt(row, boilerColumn).toInt()));
        if (rule.dateLabels)
            points.labels.append(logData.textAt(row, dateColumn));
    }
    return points;
}

} // namespace core
