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
};

inline constexpr ChartRule detailsChartRule{.positiveSetTempOnly = true, .dateLabels = false};
inline constexpr ChartRule protocolChartRule{.positiveSetTempOnly = false, .dateLabels = true};

// Both series have one point per chosen row at x = 0, 1, 2, ... in row order;
// an empty temperature counts as 0.
struct ChartPoints {
    QList<QPointF> setTemp;
    QList<QPointF> boilerTemp;
    QStringList labels;   // one per point under a rule with date labels, else empty
};

// Reads the loaded rows of a LogData table object without moving its cursor.
ChartPoints chartPoints(const TableObject &logData, const ChartRule &rule);

} // namespace core
