// File kinds and file identity: stat() elsewhere, a handle without access rights on Windows.
#include "platform/file_kind.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace platform {

namespace {

#ifdef Q_OS_WIN
// A handle that allows asking about the file and nothing else; the folder flag lets folders open too.
HANDLE queryHandle(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    return CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
#else
bool statOf(const QString &path, struct stat &info)
{
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}
#endif

} // namespace

FileKind fileKind(const QString &path)
{
    // An empty path is Missing without asking the system.
    if (path.isEmpty())
        return FileKind::Missing;
#ifdef Q_OS_WIN
    const HANDLE handle = queryHandle(path);
    // When no handle can be had but attributes can, the path exists. It is classified by its
    // folder bit alone and never counts as a device.
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()));
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return FileKind::Missing;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
    }
    // Any handle whose type is not disk stays Device: NUL, COM1 or a pipe.
    FileKind kind = FileKind::Device;
    if (GetFileType(handle) == FILE_TYPE_DISK) {
        BY_HANDLE_FILE_INFORMATION info{};
        // If the information cannot be read, a disk handle counts as Regular.
        kind = GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ? FileKind::Folder
            : FileKind::Regular;
    }
    CloseHandle(handle);
    return kind;
#else
    struct stat info {};
    if (!statOf(path, info))
        return FileKind::Missing;
    if (S_ISREG(info.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::Folder;
    // stat follows links; a FIFO, a socket or a character or block device lands here.
    return FileKind::Device;
#endif
}

QByteArray fileIdentity(const QString &path)
{
    if (path.isEmpty())
        return {};
#ifdef Q_OS_WIN
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = queryHandle(path);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known)
        return {};
    // The identity is "volume:high:low". For example, volume 1234 with file index high 0 and low
    // 56 gives "1234:0:56".
    return QByteArray::number(quint64(info.dwVolumeSerialNumber)) + ':' + QByteArray::number(quint64(info.nFileIndexHigh)) + ':'
         + QByteArray::number(quint64(info.nFileIndexLow));
#else
    struct stat info {};
    if (!statOf(path, info))
        return {};
    // POSIX gives "device:inode"; for example, device 2049 and inode 131074 give "2049:131074".
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
#endif
}

bool sameFile(const QString &first, const QString &second)
{
    const QByteArray identity = fileIdentity(first);
    // Two paths that both name nothing have equal empty identities; checking the first for
    // emptiness keeps them from counting as one file.
    return !identity.isEmpty() && identity == fileIdentity(second);
}

} // namespace platform
