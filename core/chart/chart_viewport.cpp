// Zoom, pan and clamping of the visible stretch of a chart, apart from any drawing.
#include "core/chart/chart_viewport.h"

#include "core/chart/chart_points.h"

#include <algorithm>

namespace core::chart {

namespace {

// The narrowest view: two points, so that a line is always in sight.
constexpr double minimumSpan = 2;

} // namespace

void ChartViewport::setPoints(const ChartPoints &points)
{
    // Marks are in row order with x never falling, so the first and last marks are the outermost.
    setStretch(points.setTemp.size(), !points.marks.isEmpty(), points.marks.isEmpty() ? 0 : points.marks.first().x,
               points.marks.isEmpty() ? 0 : points.marks.last().x);
}

void ChartViewport::setPoints(const DetailsChartPoints &points)
{
    setStretch(points.setTemp.size(), !points.marks.isEmpty(), points.marks.isEmpty() ? 0 : points.marks.first().x,
               points.marks.isEmpty() ? 0 : points.marks.last().x);
}

void ChartViewport::setStretch(qsizetype count, bool marks, double firstMark, double lastMark)
{
    // Read before the whole changes, so it reflects the view as it was shown.
    const bool keepZoom = isZoomed();
    m_wholeLow = 0;
    // At least 0..1, so one point or none still gives a whole of width 1.
    m_wholeHigh = double(std::max<qsizetype>(count - 1, 1));
    if (marks) {
        m_wholeLow = std::min(m_wholeLow, firstMark);
        m_wholeHigh = std::max(m_wholeHigh, lastMark);
    }
    // Without points, a kept zoom would have nothing to show, so the whole comes back into sight.
    std::tie(m_low, m_high) = keepZoom && count > 0 ? clamped(m_low, m_high) : std::pair(m_wholeLow, m_wholeHigh);
}

std::pair<double, double> ChartViewport::clamped(double low, double high) const
{
    const double whole = m_wholeHigh - m_wholeLow;
    // The span is never below two points, unless the whole is narrower. For a whole of 0..100, a
    // request for 40..40.5 widens to span 2 around its middle: 39.25..41.25.
    const double span = std::clamp(high - low, std::min(minimumSpan, whole), whole);
    if (high - low < span)
        low = (low + high - span) / 2;
    // Keeps low + span within the whole: a request for -10..20 becomes 0..30.
    low = std::clamp(low, m_wholeLow, m_wholeHigh - span);
    return {low, low + span};
}

bool ChartViewport::zoomTo(double low, double high)
{
    const std::pair<double, double> range = clamped(low, high);
    // An unchanged range reports false, so the view does not redraw.
    if (range == std::pair(m_low, m_high))
        return false;
    std::tie(m_low, m_high) = range;
    return true;
}

bool ChartViewport::showWhole()
{
    return zoomTo(m_wholeLow, m_wholeHigh);
}

bool ChartViewport::zoomAround(double anchor, double factor)
{
    // Scales each side's distance from the anchor. For 0..100 with anchor 25 and factor 0.5, the
    // result is 12.5..62.5, with the anchor still a quarter in.
    return zoomTo(anchor - (anchor - m_low) * factor, anchor + (m_high - anchor) * factor);
}

bool ChartViewport::pan(double low, double high, double shift)
{
    // Shifts the stretch from where the drag began, so repeated moves do not add up.
    return zoomTo(low + shift, high + shift);
}

bool ChartViewport::centreOnRow(const ChartPoints &points, int row)
{
    // Without rows (a rule without rowsAndMarks, or no points), nothing moves and the result is
    // false.
    return !points.rows.isEmpty() && centreOn(rowPlace(points, row));
}

bool ChartViewport::centreOnRow(const DetailsChartPoints &points, int row)
{
    return !points.rows.isEmpty() && centreOn(rowPlace(points, row));
}

bool ChartViewport::centreOn(double x)
{
    // A whole view of 0..999 narrows to a span of 99.9.
    const double span = isZoomed() ? m_high - m_low : (m_wholeHigh - m_wholeLow) / 10;
    return zoomTo(x - span / 2, x + span / 2);
}

namespace {

template <class Points>
double placeOfRow(const Points &points, int row)
{
    // rows is ascending with one entry per x position 0, 1, 2, ..., so the found index is that
    // point's x.
    const auto point = std::lower_bound(points.rows.cbegin(), points.rows.cend(), row);
    const double pointX = double(point - points.rows.cbegin());
    if (point != points.rows.cend() && *point == row)
        return pointX;
    // Marks are in row order, so a binary search by row finds a message row that gave no point.
    const auto mark = std::lower_bound(points.marks.cbegin(), points.marks.cend(), row,
                                       [](const ChartMark &m, int r) { return m.row < r; });
    if (mark != points.marks.cend() && mark->row == row)
        return mark->x;
    // Example: for rows {3, 7}, row 5 finds index 1 and gives 0.5. A row after every point gives
    // size - 0.5.
    return pointX - 0.5;   // between the points before and after the row
}

} // namespace

double rowPlace(const ChartPoints &points, int row)
{
    return placeOfRow(points, row);
}

double rowPlace(const DetailsChartPoints &points, int row)
{
    return placeOfRow(points, row);
}

} // namespace core::chart
