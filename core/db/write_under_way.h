// Whether another connection is writing a database file: SQLite's own reserved lock, asked of its file layer.
#pragma once

#include <QString>

namespace core::db {

// Whether a connection (of this program or another) holds the file's reserved
// lock: it is writing, and a journal beside the file belongs to that write and
// is no trace of one interrupted. Asked of SQLite's own file layer, so that it
// is the test SQLite makes before it plays a journal back. False when the file
// cannot be opened.
bool writeUnderWay(const QString &path);

} // namespace core::db
