// Making a new database file: the four tables and the delivered Settings rows; a later table in an existing file.
#pragma once

#include <QString>

namespace core::schema {
struct TableDef;
} // namespace core::schema

namespace core::db {

// Writes a new database file at path with every table of the schema, their
// indexes and the four company settings rows (empty values). The file appears
// whole or not at all; an existing file is never touched. A server's address
// ("postgresql://...") names an empty database that gets the same, all or
// nothing; one that holds tables is refused. Throws core::common::Error naming the cause.
void createDatabase(const QString &path);

class Connection;

// Whether the open file has the table. Throws core::common::Error when it cannot be read.
bool hasTable(const Connection &con, const schema::TableDef &table);
// Creates the table (and its indexes) in the open file when the file lacks
// it; a file that has it is left as it is. Throws core::common::Error naming the cause.
void createTableWhenMissing(Connection &con, const schema::TableDef &table);

} // namespace core::db
