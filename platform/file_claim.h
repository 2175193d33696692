// A program's claim on a database file it has open, so that a restore can tell the file is in use.
#pragma once

#include <QString>

namespace platform {

// Held while a connection has the file open. On POSIX a shared lock of its
// own kind (flock), apart from the locks SQLite takes for its writes; on
// Windows nothing: the system itself refuses to replace a file that is open.
class FileClaim {
public:
    explicit FileClaim(const QString &path);
    ~FileClaim();
    FileClaim(const FileClaim &) = delete;
    FileClaim &operator=(const FileClaim &) = delete;

private:
    int m_descriptor = -1;
};

// Whether a program (this one included) holds a claim on the file.
bool isClaimed(const QString &path);

} // namespace platform
