// Column widths as fixed shares of a list's usable width.
#pragma once

#include <QList>

namespace core::common {

// Each width is usable × percent / 100, rounded to the nearest whole pixel with
// halves going to the even neighbour. Computed exactly, so that 1030 × 35 % is
// the half 360.5 (and becomes 360), not a binary neighbour of it.
QList<int> proportionalWidths(int usable, const QList<int> &percents);

// The usable width of a list: its outer width less the allowance for the
// vertical scroll bar (its line button and 10 pixels), taken whether or not the bar shows.
inline int usableWidth(int outerWidth, int lineButton)
{
    return outerWidth - (lineButton + 10);
}

} // namespace core::common
