// The rows a log keeps in a table beside its header, told apart and carried between two databases by plain statements.
#pragma once

#include <QHash>
#include <QString>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::schema {
struct TableDef;
} // namespace core::schema

namespace core::logs {

// What each log holds in table, as one hash by the log's site_id; a log
// without rows there has none. The rows count as a set, each without an id of
// its own (a save of the notes makes new ones, and a copy keeps them), the
// original file by its name, size and SHA-256 (which name its content), so
// that the same rows give the same hash on either engine.
QHash<QString, QString> logRowHashes(const db::Connection &con, const schema::TableDef &table);

// Replaces the log's rows in table in to by those from holds, as it holds
// them; part of the caller's transaction in to.
void carryLogRows(const db::Connection &from, const db::Connection &to, const schema::TableDef &table, const QString &siteId);

} // namespace core::logs
