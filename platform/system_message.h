// The system's own text for an error code, as the user's messages quote it.
#pragma once

#include <QString>

namespace platform {

// Windows: FormatMessageW for a GetLastError() code; elsewhere strerror for an errno value.
QString systemMessage(unsigned long code);

} // namespace platform
