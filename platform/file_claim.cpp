// Claims on open database files: flock on POSIX, the system's own refusal on Windows.
#include "platform/file_claim.h"

#include <QFile>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_WIN

FileClaim::FileClaim(const QString &) {}
FileClaim::~FileClaim() = default;

bool isClaimed(const QString &)
{
    return false;
}

#else

FileClaim::FileClaim(const QString &path)
{
    m_descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor >= 0 && ::flock(m_descriptor, LOCK_SH | LOCK_NB) != 0) {
        // Another program is restoring the file this very moment; SQLite's own locks decide what happens next.
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

FileClaim::~FileClaim()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool isClaimed(const QString &path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool claimed = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return claimed;
}

#endif

} // namespace platform
