// Reading a whole file: CreateFileW/ReadFile on Windows, open/read elsewhere.
#include "platform/file_reading.h"

#include "platform/system_message.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// How much of the next chunk may still be read.
qint64 room(const QByteArray &bytes, qint64 maxBytes, qint64 chunk)
{
    // A negative maxBytes means no limit. Otherwise the room shrinks to what is left: with
    // maxBytes 100000, the first read takes 65536, the second 34464, and then the room is 0 and
    // the loop ends.
    return maxBytes < 0 ? chunk : qMin(chunk, maxBytes - bytes.size());
}

} // namespace

bool readWholeFile(const QString &path, QByteArray &bytes, QString &reason, qint64 maxBytes)
{
    // On a read error, bytes keeps what was read before it.
    bytes.clear();
#ifdef Q_OS_WIN
    // Sharing only reading makes other programs' attempts to open the file for writing fail while
    // it is open.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = systemMessage(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size))
        bytes.reserve(qsizetype(maxBytes < 0 ? size.QuadPart : qMin(size.QuadPart, maxBytes)));
    char chunk[65536];
    while (room(bytes, maxBytes, sizeof chunk) > 0) {
        DWORD read = 0;
        if (!ReadFile(file, chunk, DWORD(room(bytes, maxBytes, sizeof chunk)), &read, nullptr)) {
            // The code is taken before CloseHandle, which could replace the last error.
            const DWORD code = GetLastError();
            CloseHandle(file);
            reason = systemMessage(code);
            return false;
        }
        if (read == 0)
            break;
        bytes.append(chunk, qsizetype(read));
    }
    CloseHandle(file);
    return true;
#else
    // O_NONBLOCK keeps the open of a FIFO with no writer from waiting; reading it then gives 0,
    // which ends the loop.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reason = systemMessage(errno);
        return false;
    }
    struct stat st {};
    // Only a regular file's size is worth reserving.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(qsizetype(maxBytes < 0 ? qint64(st.st_size) : qMin(qint64(st.st_size), maxBytes)));
    char chunk[65536];
    while (room(bytes, maxBytes, sizeof chunk) > 0) {
        const ssize_t n = ::read(fd, chunk, size_t(room(bytes, maxBytes, sizeof chunk)));
        if (n < 0) {
            // A read interrupted by a signal is simply repeated.
            if (errno == EINTR)
                continue;
            // errno is saved before close, which could change it.
            const int code = errno;
            ::close(fd);
            reason = systemMessage(code);
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, qsizetype(n));
    }
    ::close(fd);
    return true;
#endif
}

} // namespace platform
