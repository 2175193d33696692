// Writing a file beside its target and moving it over the target: MoveFileExW on Windows, rename elsewhere.
#include "platform/replacement_file.h"

#include "platform/system_message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_WIN
// Points into the string's UTF-16 data, so it is valid only while that string lives; each use
// passes it straight into a single call.
const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}
#else
// The folder's entry for the new name reaches the disk only with the folder itself.
void syncFolder(const QString &file)
{
    // The folder is opened read-only just to fsync it; a folder that cannot be opened is skipped
    // without a reason.
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

// What follows the target's name in the names of its temporary files.
const QString temporaryMark = QStringLiteral(".~tarv-");

// Removes what an interrupted writer (a killed program, a pulled stick) left
// beside the target. A writer at work holds its file locked (Windows: opened
// without sharing; elsewhere an exclusive flock), so only orphans go.
void removeOrphans(const QString &target)
{
    const QFileInfo info(target);
    // Temporary names are the target's file name followed by the mark, so only this target's
    // leftovers match.
    const QString prefix = info.fileName() + temporaryMark;
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
#ifdef Q_OS_WIN
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Deletion fails for a file that a live writer holds open without sharing, and that is how
        // its file survives.
        DeleteFileW(wide(QDir::toNativeSeparators(folder.filePath(name))));
#else
        if (!name.startsWith(prefix))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        // O_NOFOLLOW refuses a symbolic link with a matching name, and O_NONBLOCK keeps the open
        // from waiting on a special file.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        // The non-blocking exclusive lock is granted only when no live writer holds one, so only
        // orphans are unlinked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
#endif
    }
}

} // namespace

ReplacementFile::ReplacementFile(QString target) : m_target(std::move(target)) {}

ReplacementFile::~ReplacementFile()
{
    // An uncommitted file leaves no temporary file behind; after a successful commit the name is
    // already empty.
    discard();
}

bool ReplacementFile::open(QString &reason)
{
    removeOrphans(m_target);
#ifdef Q_OS_WIN
    const QString base = QDir::toNativeSeparators(m_target) + temporaryMark;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        // The name ends in the process id and a tick count in hex, e.g.
        // "log.txt.~tarv-1a2c-5f3e10"; each attempt adds one to the tick part.
        m_temporary = base + QString::number(GetCurrentProcessId(), 16) + u'-' + QString::number(GetTickCount() + attempt, 16);
        // CREATE_NEW fails instead of reusing an existing name, and share mode 0 keeps every other
        // opener out while the handle is held.
        HANDLE handle = CreateFileW(wide(m_temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_handle = handle;
            return true;
        }
        const DWORD code = GetLastError();
        // Only a name clash moves on to the next name; any other error ends open() with the
        // system's reason.
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            m_temporary.clear();
            reason = systemMessage(code);
            return false;
        }
    }
    // All 1000 names clashed.
    m_temporary.clear();
    reason = systemMessage(ERROR_FILE_EXISTS);
    return false;
#else
    // mkostemp replaces the six X with a unique ending and creates the file exclusively.
    QByteArray name = QFile::encodeName(m_target + temporaryMark) + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = systemMessage(errno);
        return false;
    }
    // Held until the file is closed: the mark of a writer at work.
    ::flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_temporary = QFile::decodeName(name);
    // mkostemp makes the file private; it keeps the target's permissions, or gets those of a new file.
    struct stat old {};
    // Copies the target's permission bits, including setuid, setgid and sticky.
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The umask can only be read by setting it, so it is set to 0 and restored at once; mask
        // 022 then gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return true;
#endif
}

bool ReplacementFile::write(const char *data, qsizetype size, QString &reason)
{
#ifdef Q_OS_WIN
    while (size > 0) {
        // WriteFile takes a DWORD length, so at most 1 GiB goes per call; a short write continues
        // from where it stopped.
        const DWORD chunk = DWORD(std::min<qsizetype>(size, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(m_handle, data, chunk, &written, nullptr)) {
            reason = systemMessage(GetLastError());
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
#else
    while (size > 0) {
        // A partial write advances the pointer and loops, and EINTR repeats the call.
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            reason = systemMessage(errno);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
#endif
}

bool ReplacementFile::commit(QString &reason)
{
#ifdef Q_OS_WIN
    // The data is on the disk before the move, so the name never points to an unflushed file.
    if (!FlushFileBuffers(m_handle)) {
        reason = systemMessage(GetLastError());
        return false;
    }
    // Closed before the move, because the handle was opened without sharing.
    closeHandle();
#else
    if (::fsync(m_fd) != 0) {
        reason = systemMessage(errno);
        return false;
    }
    // A close error can report a delayed write failure, so commit fails on it too; the descriptor
    // is cleared in either case so that it is never closed twice.
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        reason = systemMessage(errno);
        return false;
    }
#endif
    // On failure m_temporary stays set, so discard() or the destructor removes the temporary file.
    if (!moveIntoPlace(m_temporary, m_target, reason))
        return false;
    m_temporary.clear();
    return true;
}

void ReplacementFile::closeHandle()
{
#ifdef Q_OS_WIN
    if (m_handle) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    }
#else
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
#endif
}

void ReplacementFile::discard()
{
    closeHandle();
    if (m_temporary.isEmpty())
        return;
#ifdef Q_OS_WIN
    DeleteFileW(wide(m_temporary));
#else
    ::unlink(QFile::encodeName(m_temporary).constData());
#endif
    m_temporary.clear();
}

bool moveIntoPlace(const QString &whole, const QString &target, QString &reason)
{
#ifdef Q_OS_WIN
    if (!MoveFileExW(wide(QDir::toNativeSeparators(whole)), wide(QDir::toNativeSeparators(target)),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = systemMessage(GetLastError());
        return false;
    }
#else
    if (::rename(QFile::encodeName(whole).constData(), QFile::encodeName(target).constData()) != 0) {
        reason = systemMessage(errno);
        return false;
    }
    // Runs only after the rename succeeded; a folder that cannot be synced does not make the move
    // fail.
    syncFolder(target);
#endif
    return true;
}

bool copyWhole(const QString &source, const QString &target, QString &reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
        return false;
    }
    // On any early return, out's destructor removes its temporary file and the target stays
    // untouched.
    ReplacementFile out(target);
    if (!out.open(reason))
        return false;
    QByteArray chunk;
    for (;;) {
        // An empty chunk means either the end of the file or a read error; the check after the
        // loop tells the two apart.
        chunk = in.read(1 << 20);
        if (chunk.isEmpty())
            break;
        if (!out.write(chunk.constData(), chunk.size(), reason))
            return false;
    }
    if (in.error() != QFileDevice::NoError) {
        reason = in.errorString();
        return false;
    }
    return out.commit(reason);
}

} // namespace platform
