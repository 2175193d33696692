// The protocol's chart: set and boiler temperature over the log's records.
#pragma once

#include "core/chart/chart_points.h"
#include "core/common/conversions.h"

#include <QPainter>
#include <QRectF>

namespace core::protocol {

// Draws the flat line chart into box: a white ground, the set temperature in
// red and the boiler temperature in navy as plain lines over the records at
// 0, 1, 2, ... with the log date (shown by rs) as the axis label (a record without a value
// gives its series no point: the line runs on to the next one), the value axis on the
// left with grid lines, the legend at the right and no title. Painter
// coordinates are px at 96 per inch.
void paintProtocolChart(QPainter &painter, const QRectF &box, const chart::ChartPoints &points, const platform::RegionalSettings &rs);

} // namespace core::protocol
