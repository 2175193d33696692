// The stretch of a chart's x axis in sight: clamped to the whole chart, zoomed around a point, panned, centred on a row.
#pragma once

#include <QtGlobal>

#include <utility>

namespace core::chart {

struct ChartPoints;
struct DetailsChartPoints;

// A value: the whole stretch the points and marks take, and the part of it
// in sight, never narrower than two points (a line always in sight) unless
// the whole is. Each change returns whether the part in sight moved, so
// that a view draws only then.
class ChartViewport {
public:
    double low() const { return m_low; }
    double high() const { return m_high; }
    double wholeLow() const { return m_wholeLow; }
    double wholeHigh() const { return m_wholeHigh; }
    double span() const { return m_high - m_low; }
    bool isZoomed() const { return m_low > m_wholeLow || m_high < m_wholeHigh; }

    // The stretch the points take: 0 to the last point (at least 0 to 1),
    // widened to the marks before the first and after the last point. A
    // zoomed view keeps its stretch where the new points allow it; otherwise
    // the whole is in sight.
    void setPoints(const ChartPoints &points);
    void setPoints(const DetailsChartPoints &points);

    // low to high as far as the whole and the narrowest span allow.
    std::pair<double, double> clamped(double low, double high) const;
    bool zoomTo(double low, double high);
    bool showWhole();
    // factor times the span, the anchor keeping its place (a value of the axis).
    bool zoomAround(double anchor, double factor);
    // The stretch low to high moved by shift (a drag pans from where it began).
    bool pan(double low, double high, double shift);
    // Keeps the span (a whole view first narrows to a tenth) with the row's
    // place in the middle: its point, its mark, or where it stands between
    // the points.
    bool centreOnRow(const ChartPoints &points, int row);
    bool centreOnRow(const DetailsChartPoints &points, int row);

private:
    // count points, with marks from firstMark to lastMark unless there are none.
    void setStretch(qsizetype count, bool marks, double firstMark, double lastMark);
    bool centreOn(double x);

    double m_wholeLow = 0;
    double m_wholeHigh = 1;
    double m_low = 0;
    double m_high = 1;
};

// Where a row of the log stands on the x axis; see centreOnRow.
double rowPlace(const ChartPoints &points, int row);
double rowPlace(const DetailsChartPoints &points, int row);

} // namespace core::chart
