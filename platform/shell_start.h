// Starting a downloaded program file through the system shell, with parameters.
#pragma once

#include <QString>

namespace platform {

// Windows: the shell's "open" verb with the parameters, no working directory,
// a normal window. Elsewhere the file is made executable and started detached,
// the parameters split as a shell would split them.
// False with errorText set when the file cannot be started.
bool shellStart(const QString &file, const QString &parameters, QString &errorText);

} // namespace platform
