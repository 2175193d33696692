// One rule for the ticks of both charts: the details dialog's and the PDF protocol's.
#include "core/chart/axis_scale.h"

#include "core/chart/chart_points.h"

#include <algorithm>
#include <cmath>

namespace core::chart {

// Returns the first of 1, 2, 5, 10, 20, 50, ... whose maxSteps steps cover span: for span 34 and
// maxSteps 5, 5, 10 and 25 fall short and 50 does not, so the step is 10.
double tickStep(double span, int maxSteps)
{
    for (double magnitude = 1;; magnitude *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (span <= maxSteps * factor * magnitude)
                return factor * magnitude;
        }
    }
}

AxisScale axisScale(double low, double high, int maxSteps)
{
    // For low = high = 20 this gives 19..21, so a flat line sits mid-axis.
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    AxisScale scale;
    scale.step = tickStep(high - low, maxSteps);
    // Rounds outwards to whole steps: low 13 and high 47 with step 10 give 10..50.
    scale.low = std::floor(low / scale.step) * scale.step;
    scale.high = std::ceil(high / scale.step) * scale.step;
    return scale;
}

std::optional<ValueSpan> valueSpan(const ChartPoints &points)
{
    // With both series empty, last is -1, no index is read, and the result is empty.
    return valueSpan(points, 0, std::max(points.setTemp.size(), points.boilerTemp.size()) - 1);
}

namespace {

template <class Points>
std::optional<ValueSpan> spanOf(const Points &points, qsizetype first, qsizetype last)
{
    first = std::max<qsizetype>(first, 0);
    std::optional<ValueSpan> span;
    for (const auto *series : {&points.setTemp, &points.boilerTemp}) {
        // Each series is cut to its own size, since under a rule that leaves out empty values the
        // two lists can differ in length.
        const qsizetype end = std::min(last, series->size() - 1);
        for (qsizetype i = first; i <= end; ++i) {
            const double y = series->at(i).y();
            // The first value read seeds both ends, so an empty range gives no span.
            if (!span)
                span = ValueSpan{y, y};
            span->low = std::min(span->low, y);
            span->high = std::max(span->high, y);
        }
    }
    return span;
}

} // namespace

std::optional<ValueSpan> valueSpan(const ChartPoints &points, qsizetype first, qsizetype last)
{
    return spanOf(points, first, last);
}

std::optional<ValueSpan> valueSpan(const DetailsChartPoints &points, qsizetype first, qsizetype last)
{
    return spanOf(points, first, last);
}

} // namespace core::chart
