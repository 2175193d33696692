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

struct DetailsChartPoints;

// The read-out's lines for the point (an x position, -1 for none) and the
// marks between x - reach and x + reach: the point's date and time, "Soll: "
// and "Kessel: " with their temperatures, then up to five marks with date,
// time and message, and how many more there are. The dates, times, empty
// temperatures and messages are read from the lines when the read-out asks,
// so that the chart keeps no copy of them.
QStringList readOutLines(const DetailsChartPoints &points, const common::LogLines &lines, const platform::RegionalSettings &rs,
                         int point, double x, double reach);

} // namespace core::chart
