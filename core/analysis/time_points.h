// The points of a chart over time: set and boiler temperature placed by the time of their row, broken at interruptions.
#pragma once

#include "core/common/log_line.h"

#include <QDate>
#include <QList>
#include <QPointF>
#include <utility>

namespace core::analysis {

struct TimePoints {
    // x: seconds from the first row with a time; one line for each stretch
    // between interruptions, so that no line runs across one. A sample
    // without a boiler temperature gives that line no point.
    QList<QList<QPointF>> setTemp;
    QList<QList<QPointF>> boilerTemp;
    double span = 0;    // seconds from the first to the last row with a time
    // Each midnight within the run: its x and the day it begins.
    QList<std::pair<double, QDate>> midnights;
    // At most this many points are kept per line: beyond it each stretch of
    // the line keeps its first, lowest, highest and last point, which draws the
    // same line at a page's resolution.
    static constexpr int maxPointsPerLine = 4000;
};

// The samples (rows with a set temperature) of the rows, by the time rule of the figures.
TimePoints timePoints(const common::LogLines &rows);

} // namespace core::analysis
