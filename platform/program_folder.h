// The program folder: the folder of the running executable, ending in a path separator.
#pragma once

#include <QString>

namespace platform {

// Needs a QCoreApplication. Ends in the platform's separator ("\" on Windows, "/" elsewhere).
QString programFolder();

// The platform's path separator as the user sees it.
QChar pathSeparator();

} // namespace platform
