// Ending the process: TerminateProcess on Windows after standard output and error are flushed, exit() elsewhere.
#include "platform/process_end.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

void endProcess(int code)
{
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    TerminateProcess(GetCurrentProcess(), UINT(code));
#endif
    std::exit(code);
}

} // namespace platform
