// SQLite decides whether a journal is hot by its reserved lock; the same call here, without opening a connection.
#include "core/db/write_under_way.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <sqlite3.h>

namespace core::db {

bool writeUnderWay(const QString &path)
{
    // A connection would play a hot journal back at its first read: the file
    // layer opens the file and asks for the lock, and nothing more.
    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    if (!vfs)
        return false;
    const QByteArray database = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toUtf8();
    const QByteArray journal = database + "-journal";
    const QByteArray wal = database + "-wal";
    // The file layer reads a main file's name in the form SQLite hands over, which outlives the open file.
    const char *name = sqlite3_create_filename(database.constData(), journal.constData(), wal.constData(), 0, nullptr);
    auto *file = static_cast<sqlite3_file *>(sqlite3_malloc(vfs->szOsFile));
    bool underWay = false;
    if (name && file) {
        std::memset(file, 0, std::size_t(vfs->szOsFile));
        int outFlags = 0;
        if (vfs->xOpen(vfs, name, file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &outFlags) == SQLITE_OK) {
            int reserved = 0;
            underWay = file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved != 0;
        }
        // A file layer that set its methods wants them to close the file, even after a failed open.
        if (file->pMethods)
            file->pMethods->xClose(file);
    }
    sqlite3_free(file);
    sqlite3_free_filename(name);
    return underWay;
}

} // namespace core::db
