// Writing to standard output and error: WriteConsoleW for a Windows console, the C runtime's stream otherwise.
#include "platform/console_output.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

namespace {

FILE *cStream(StandardStream stream)
{
    return stream == StandardStream::Output ? stdout : stderr;
}

#ifdef Q_OS_WIN
HANDLE handleOf(StandardStream stream)
{
    return GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

void writeToConsole(StandardStream stream, const QString &text)
{
    HANDLE handle = handleOf(stream);
    const auto *chars = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        // Each WriteConsoleW call takes at most 8192 characters, and the loop moves on by what was
        // actually written, so a short write continues with the rest. For example, 20000
        // characters go out as 8192, 8192 and 3616.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 8192));
        // A failed call or one that writes nothing ends the loop, and the rest of the text is
        // dropped, so the loop cannot spin forever.
        if (!WriteConsoleW(handle, chars, chunk, &written, nullptr) || written == 0)
            return;
        chars += written;
        left -= written;
    }
}
#endif

void writeBytes(StandardStream stream, const char *data, qint64 size)
{
    FILE *file = cStream(stream);
    std::fwrite(data, 1, size_t(size), file);
    // The flush sends each write through to the stream before the call returns, as the device
    // promises.
    std::fflush(file);
}

} // namespace

bool isConsole(StandardStream stream)
{
#ifdef Q_OS_WIN
    DWORD mode = 0;
    return GetConsoleMode(handleOf(stream), &mode) != 0;
#else
    // isatty returns 1 only for a terminal; a pipe or file gives 0.
    return isatty(fileno(cStream(stream))) == 1;
#endif
}

StandardStreamDevice::StandardStreamDevice(StandardStream stream)
    : m_stream(stream)
    , m_console(isConsole(stream))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 StandardStreamDevice::writeData(const char *data, qint64 size)
{
#ifdef Q_OS_WIN
    if (m_console) {
        // m_decoder keeps its state between calls, so a UTF-8 sequence that two writes split is
        // shown once its last byte arrives. The full size is reported even if the console took
        // less, so the caller never retries.
        writeToConsole(m_stream, m_decoder.decode(QByteArrayView(data, size)));
        return size;
    }
#endif
    writeBytes(m_stream, data, size);
    return size;
}

void writeStandard(StandardStream stream, const QString &text)
{
#ifdef Q_OS_WIN
    if (isConsole(stream)) {
        writeToConsole(stream, text);
        return;
    }
#endif
    // Outside a console the text goes out as UTF-8, the same bytes the device would pass on.
    const QByteArray bytes = text.toUtf8();
    writeBytes(stream, bytes.constData(), bytes.size());
}

} // namespace platform
