// Paints laid-out sheets with a QPainter whose coordinates are px at 96 per inch.
#pragma once

#include "core/report/report_layout.h"

#include <QPainter>
#include <functional>

namespace core::report {

// Draws the content of a chart object into its box.
using ChartPainter = std::function<void(QPainter &painter, const PlacedChart &chart)>;

void paintSheet(QPainter &painter, const Sheet &sheet, const ChartPainter &chartPainter);

} // namespace core::report
