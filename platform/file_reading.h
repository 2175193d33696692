// Reading a whole file into memory, shared for reading only.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Reads the file's bytes into bytes. While it is open, other programs may read
// the file but not write it (POSIX has no such share mode: there the file is
// simply read). False, with the system's reason, when the file cannot be
// opened or read (a folder cannot be read). With maxBytes at 0 or above, no
// more than maxBytes bytes are read, whatever the file's size.
bool readWholeFile(const QString &path, QByteArray &bytes, QString &reason, qint64 maxBytes = -1);

} // namespace platform
