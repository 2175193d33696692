// One rule for the ticks of both charts: the details dialog's and the PDF protocol's.
#include "core/chart/axis_scale.h"

#include "core/chart/chart_points.h"

#include <algorithm>
#include <cmath>

namespace core {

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
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    AxisScale scale;
    scale.step = tickStep(high - low, maxSteps);
    scale.low = std::floor(low / scale.step) * scale.step;
    scale.high = std::ceil(high / scale.step) * scale.step;
    return scale;
}

std::optional<ValueSpan> valueSpan(const ChartPoints &points)
{
    if (points.setTemp.isEmpty() && points.boilerTemp.isEmpty())
        return std::nullopt;
    ValueSpan span{qInf(), -qInf()};
    for (const QList<QPointF> *series : {&points.setTemp, &points.boilerTemp}) {
        for (const QPointF &p : *series) {
            span.low = std::min(span.low, p.y());
            span.high = std::max(span.high, p.y());
        }
    }
    return span;
}

} // namespace core
