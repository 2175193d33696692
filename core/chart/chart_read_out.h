// The details chart's read-out: the time and temperatures of the point under the mouse and the messages near it.
#pragma once

#include "core/common/conversions.h"
#include "core/common/log_line.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace core::chart {

struct ChartPoints;
struct DetailsChartPoints;

// What the read-out names, taken from the log's lines once, for a chart that
// keeps no lines: for each point its line's date and time
// and which of its temperatures are empty (an empty one is drawn as 0 and
// named "–"), for each mark its line's date, time and message.
struct ChartReadOut {
    struct Point {
        QDate date;
        QTime time;
        bool setEmpty = false;
        bool boilerEmpty = false;
    };
    struct Mark {
        QDate date;
        QTime time;
        QString message;
    };
    QList<Point> points;   // one per x position of the points
    QList<Mark> marks;     // one per mark of the points
};

// For points read from the lines under a rule with rows and marks.
ChartReadOut chartReadOut(const common::LogLines &lines, const ChartPoints &points);

// The read-out's lines for the point (an x position, -1 for none) and the
// marks between x - reach and x + reach: the point's date and time, "Soll: "
// and "Kessel: " with their temperatures, then up to five marks with date,
// time and message, and how many more there are.
QStringList readOutLines(const ChartPoints &points, const ChartReadOut &readOut, const platform::RegionalSettings &rs, int point,
                         double x, double reach);

// The same for the details chart's points, their dates, times, empty
// temperatures and messages read from the lines when the read-out asks.
QStringList readOutLines(const DetailsChartPoints &points, const common::LogLines &lines, const platform::RegionalSettings &rs,
                         int point, double x, double reach);

} // namespace core::chart
