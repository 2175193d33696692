// The column-width rule of the log details grid: fixed shares of the grid's usable width.
#pragma once

#include <QList>

namespace details {

// Widths of the five columns (date, time, message, set and boiler
// temperature) for a grid of the given outer width whose vertical scroll bar
// has line buttons of lineButton pixels, each rounded to the nearest pixel
// (halves to the even neighbour, as in the main window's lists). The
// scroll-bar allowance is taken whether or not the bar shows.
QList<int> columnWidths(int gridOuterWidth, int lineButton);

} // namespace details
