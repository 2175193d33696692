// The scale of a chart axis: whole-number ticks of 1, 2 or 5 times a power of ten.
#pragma once

#include <QtGlobal>

#include <optional>

namespace core::chart {

struct AxisScale {
    double low = 0;
    double high = 1;
    double step = 1;
};

// The smallest of 1, 2, 5, 10, 20, 50, ... that cuts span into at most
// maxSteps steps: never below one, since points are counted and temperatures whole.
double tickStep(double span, int maxSteps);

// An axis over the values low..high, widened outwards to whole ticks. A range
// narrower than one gets one more on each side, so that a flat line runs
// through the middle of the chart.
AxisScale axisScale(double low, double high, int maxSteps);

struct ChartPoints;
struct DetailsChartPoints;

// The lowest and highest temperature of both series; none for a chart without points.
struct ValueSpan {
    double low;
    double high;
};
std::optional<ValueSpan> valueSpan(const ChartPoints &points);
// The same over the points first to last (indices, inclusive, cut to the
// points there are): a zoomed chart scales to what is in sight.
std::optional<ValueSpan> valueSpan(const ChartPoints &points, qsizetype first, qsizetype last);
std::optional<ValueSpan> valueSpan(const DetailsChartPoints &points, qsizetype first, qsizetype last);

} // namespace core::chart
