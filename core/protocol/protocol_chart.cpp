// The protocol's chart: its points as a line chart over the record positions.
#include "core/protocol/protocol_chart.h"

#include "core/chart/axis_scale.h"
#include "core/report/line_chart.h"

namespace core::protocol {

namespace {

const QColor setColour(255, 0, 0);
const QColor boilerColour(0, 0, 128);

} // namespace

void paintProtocolChart(QPainter &painter, const QRectF &box, const ChartPoints &points)
{
    report::LineChart chart;
    chart.series = {report::ChartSeries{setTempTitle(), setColour, {points.setTemp}},
                    report::ChartSeries{boilerTempTitle(), boilerColour, {points.boilerTemp}}};
    chart.xHigh = points.positions > 1 ? points.positions - 1 : 0;
    // A label where the date changes.
    for (int i = 0; i < points.labels.size(); ++i) {
        if (i == 0 || points.labels.at(i) != points.labels.at(i - 1))
            chart.xLabels.append({double(i), points.labels.at(i)});
    }
    chart.values = valueSpan(points);
    report::paintLineChart(painter, box, chart);
}

} // namespace core::protocol
