// The points of the temperature chart (set and boiler temperature) read from a log's lines, and the series' titles.
#pragma once

#include "core/common/log_line.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <QString>
#include <utility>

namespace core::chart {

// The legend titles of the two series, in both charts.
inline QString setTempTitle() { return QStringLiteral("Solltemperatur (°C)"); }
inline QString boilerTempTitle() { return QStringLiteral("Kesseltemperatur (°C)"); }

// Which lines become points and what the points carry. The details
// dialog and the PDF protocol draw the same two series under different rules.
struct ChartRule {
    // Only rows whose set temperature is above 0 give a point (message rows
    // and samples of 0 or below take no x value); otherwise every row does.
    bool positiveSetTempOnly = false;
    // The chosen rows' dates are kept where they change, for the x axis labels.
    bool dateLabels = false;
    // A row without a value gives that series no point, so that its line runs
    // on to the next value; otherwise an empty temperature counts as 0.
    bool emptyGivesNoPoint = false;
    // Each point keeps the number of its line, and every row with a
    // message becomes a mark, so that a chart can name a point's time and
    // show where the messages stand among the points.
    bool rowsAndMarks = false;
};

inline constexpr ChartRule detailsChartRule{
    .positiveSetTempOnly = true, .dateLabels = false, .emptyGivesNoPoint = false, .rowsAndMarks = true};
// Message rows (start, end, a burner fault, a power cut) have no temperatures:
// in the customer's protocol a drop to 0 would read as the building going cold.
inline constexpr ChartRule protocolChartRule{
    .positiveSetTempOnly = false, .dateLabels = true, .emptyGivesNoPoint = true, .rowsAndMarks = false};

// A row with a message, placed on the x axis: at its own point when the row
// gives one; otherwise spread evenly between the points before and after it
// (before the first point: between -1 and 0; after the last point n - 1:
// between n - 1 and n). Marks are in row order, so x never falls.
struct ChartMark {
    qreal x = 0;
    int row = 0;
};

// Each chosen row takes the next x position 0, 1, 2, ... in row order and
// gives each series a point there (unless the rule leaves out empty values).
struct ChartPoints {
    QList<QPointF> setTemp;
    QList<QPointF> boilerTemp;
    // Under a rule with date labels: the first x position of each run of
    // rows with the same date, with that date (invalid for rows without one).
    QList<std::pair<int, QDate>> dayStarts;
    int positions = 0;    // the number of x positions the chosen rows take
    QList<int> rows;      // one per x position under a rule with rows and marks, ascending, else empty
    QList<ChartMark> marks;   // none without points: an empty chart shows nothing
};

// One series of the details chart: a temperature at each x position 0, 1,
// 2, ... in two bytes, or four once a value needs them. A log of a million
// lines keeps its two series in 4 MB instead of the 32 MB of points.
class ChartTemps {
public:
    qsizetype size() const { return m_wide ? m_wideValues.size() : m_values.size(); }
    bool isEmpty() const { return size() == 0; }
    int value(qsizetype index) const { return m_wide ? m_wideValues.at(index) : m_values.at(index); }
    QPointF at(qsizetype index) const { return QPointF(qreal(index), value(index)); }
    // The point's x is the next position; only its temperature is kept.
    void append(const QPointF &point);
    void reserve(qsizetype count);
    // count points from first on, as a series draws them.
    QList<QPointF> mid(qsizetype first, qsizetype count) const;

private:
    QList<qint16> m_values;
    QList<qint32> m_wideValues;
    bool m_wide = false;
};

// The details chart's points: the same as ChartPoints under detailsChartRule,
// where every x position has a point in both series, held as temperatures.
struct DetailsChartPoints {
    ChartTemps setTemp;
    ChartTemps boilerTemp;
    int positions = 0;
    QList<int> rows;
    QList<ChartMark> marks;
};

// The points of a log's lines, each line read once.
ChartPoints chartPoints(const common::LogLines &lines, const ChartRule &rule);
DetailsChartPoints detailsChartPoints(const common::LogLines &lines);

} // namespace core::chart
