// The protocol's chart: its points as a line chart over the record positions.
#include "core/protocol/protocol_chart.h"

#include "core/chart/axis_scale.h"
#include "core/report/line_chart.h"

namespace core::protocol {

void paintProtocolChart(QPainter &painter, const QRectF &box, const chart::ChartPoints &points, const platform::RegionalSettings &rs)
{
    report::LineChart chart;
    chart.series = {report::ChartSeries{chart::setTempTitle(), report::setTempColour, {points.setTemp}},
                    report::ChartSeries{chart::boilerTempTitle(), report::boilerTempColour, {points.boilerTemp}}};
    chart.xHigh = points.positions > 1 ? points.positions - 1 : 0;
    // A label where the date changes.
    for (const auto &[at, date] : points.dayStarts)
        chart.xLabels.append({double(at), date.isValid() ? common::dateToText(date, rs) : QString()});
    chart.values = chart::valueSpan(points);
    report::paintLineChart(painter, box, chart);
}

} // namespace core::protocol
