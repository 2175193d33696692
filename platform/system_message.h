// The system's own text for an error code, as the user's system words it.
#pragma once

#include <QString>

namespace platform {

// Windows: FormatMessageW for a Win32 error code (GetLastError), trimmed.
// Elsewhere: strerror for an errno value.
QString systemMessage(unsigned long code);

} // namespace platform
