// Proportional column widths with exact half-to-even rounding.
#include "core/common/proportional_widths.h"

#include <cstdlib>

namespace core::common {

QList<int> proportionalWidths(int usable, const QList<int> &percents)
{
    QList<int> widths;
    for (const int percent : percents) {
        const long long product = static_cast<long long>(usable) * percent;
        long long quotient = product / 100;
        // The remainder carries the product's sign and truncation rounds toward zero, so the
        // absolute remainder is compared with half. For example, -36150 gives -361 with a doubled
        // rest of 100, which is odd, so the result is -362.
        const long long twiceRest = std::llabs(product % 100) * 2;
        const int sign = product < 0 ? -1 : 1;
        if (twiceRest > 100 || (twiceRest == 100 && quotient % 2 != 0))
            quotient += sign;
        widths.append(int(quotient));
    }
    return widths;
}

} // namespace core::common
