// Where the core gets the user's regional settings: the program wires the system's in at start-up.
#pragma once

#include "core/common/conversions.h"

#include <functional>

namespace core::common {

// Asked each time a value is shown or converted, so that a change of the
// system's settings while the program runs takes effect at once. What it
// returns must stay valid until the next call.
using RegionalSettingsSource = std::function<const RegionalSettings &()>;

} // namespace core::common
