// The system's error texts: FormatMessageW on Windows, strerror elsewhere.
#include "platform/system_message.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstring>
#endif

namespace platform {

// Turns an error code into the system's own text; the code must be of the kind named in the
// header, a GetLastError() value on Windows and an errno value elsewhere.
QString systemMessage(unsigned long code)
{
#ifdef Q_OS_WIN
    wchar_t *buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, which is why the pointer's address is passed as the buffer argument; n is the
    // character count, 0 on failure.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // trimmed() drops the line break that system texts end with; a code the system has no text for
    // gives "Error" and the number.
    QString text = n ? QString::fromWCharArray(buffer, int(n)).trimmed() : QStringLiteral("Error %1").arg(code);
    // Frees the system's allocation only after the text has been copied into the QString.
    LocalFree(buffer);
    return text;
#else
    return QString::fromLocal8Bit(std::strerror(int(code)));
#endif
}

} // namespace platform
