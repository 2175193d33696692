// Shares 15, 15, 30, 20 and 20 percent of the usable width, each rounded on its own.
#include "details/column_widths.h"

#include "core/common/proportional_widths.h"

namespace details {

QList<int> columnWidths(int gridOuterWidth, int lineButton)
{
    return core::common::proportionalWidths(core::common::usableWidth(gridOuterWidth, lineButton), {15, 15, 30, 20, 20});
}

} // namespace details
