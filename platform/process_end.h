// The end of a program once its work is done and everything it wrote is closed.
#pragma once

namespace platform {

// Ends the program with code. Everything the program wrote must be closed
// by then (its databases, files and application object gone). On Windows
// the process ends without the libraries' teardown at exit, which holds
// nothing to keep and in which Wine at times waits for ever; elsewhere as
// exit() ends it.
[[noreturn]] void endProcess(int code);

} // namespace platform
