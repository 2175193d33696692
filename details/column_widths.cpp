// Shares 0.15, 0.15, 0.30, 0.20, 0.20 of the usable width, each rounded on its own.
#include "details/column_widths.h"

#include <array>
#include <cmath>

namespace details {

QList<int> columnWidths(int gridOuterWidth, int lineButton)
{
    static constexpr std::array shares{0.15, 0.15, 0.30, 0.20, 0.20};
    const int usable = gridOuterWidth - (lineButton + 10);
    QList<int> widths;
    for (const double share : shares)
        // Nearest whole pixel, halves to the even neighbour as in the main window's lists.
        widths.append(int(std::nearbyint(usable * share)));
    return widths;
}

} // namespace details
