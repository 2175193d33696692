// What a path names in the file system, and whether two paths name one file: the checks before an output is written.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

enum class FileKind {
    Missing,   // nothing of that name (or it cannot be looked at)
    Regular,   // a file on a disk
    Folder,
    Device,    // a device, a pipe or a socket: writing would block or swallow the content
};

// Follows symbolic links: a link counts as what it points to. On Windows the
// path is opened without access rights and its type asked of the handle, so
// that device names such as "NUL" or "COM1" (in any folder) count as devices.
FileKind fileKind(const QString &path);

// Whether both paths exist and name the same file: another spelling, a
// symbolic or a hard link. POSIX compares device and inode, Windows the
// volume serial number and the file index.
bool sameFile(const QString &first, const QString &second);

// What tells the file a path names from every other, as sameFile compares
// it; empty when the path names nothing. A file put in the path's place (a
// restore, a copy over it) has another.
QByteArray fileIdentity(const QString &path);

} // namespace platform
