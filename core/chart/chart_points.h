// The points of the temperature chart (set and boiler temperature) read from the LogData rows, and the series' titles.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace core {

class TableObject;

// The legend titles of the two series, in both charts.
inline QString setTempTitle() { return QStringLiteral("Solltemperatur (°C)"); }
inline QString boilerTempTitle() { return QStringLiteral("Kesseltemperatur (°C)"); }

// Which LogData rows become points and what the points carry. The details
// dialog and the PDF protocol draw the same two series under different rules.
struct ChartRule {
    // Only rows whose set temperature is above 0 give a point (message rows
    // and samples of 0 or below take no x value); otherwise every row does.
    bool positiveSetTempOnly = false;
    // Each point carries its row's log date as text, for the x axis labels.
    bool dateLabels = false;
    // Each point keeps the number of its LogData row, and every row with a
    // message becomes a mark, so that a chart can name a point's time and
    // show where the messages stand among the points.
    bool rowsAndMarks = false;
};

inline constexpr ChartRule detailsChartRule{.positiveSetTempOnly = true, .dateLabels = false, .rowsAndMarks = true};
inline constexpr ChartRule protocolChartRule{.positiveSetTempOnly = false, .dateLabels = true, .rowsAndMarks = false};

// A row with a message, placed on the x axis: at its own point when the row
// gives one; otherwise spread evenly between the points before and after it
// (before the first point: between -1 and 0; after the last point n - 1:
// between n - 1 and n). Marks are in row order, so x never falls.
struct ChartMark {
    qreal x = 0;
    int row = 0;
};

// Both series have one point per chosen row at x = 0, 1, 2, ... in row order;
// an empty temperature counts as 0.
struct ChartPoints {
    QList<QPointF> setTemp;
    QList<QPointF> boilerTemp;
    QStringList labels;   // one per point under a rule with date labels, else empty
    QList<int> rows;      // one per point under a rule with rows and marks, ascending, else empty
    QList<ChartMark> marks;   // none without points: an empty chart shows nothing
};

// Reads the loaded rows of a LogData table object without moving its cursor.
ChartPoints chartPoints(const TableObject &logData, const ChartRule &rule);

} // namespace core
