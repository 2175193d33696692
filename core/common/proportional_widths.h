// Column widths as fixed shares of a list's usable width.
#pragma once

#include <QList>

namespace core {

// Each width is usable × percent / 100, rounded to the nearest whole pixel with
// halves going to the even neighbour. Computed exactly, so that 1030 × 35 % is
// the half 360.5 (and becomes 360), not a binary neighbour of it.
QList<int> proportionalWidths(int usable, const QList<int> &percents);

} // namespace core
