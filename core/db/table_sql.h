// The SQL text of a table, built from its definition: create, select, insert, update, delete.
#pragma once

#include "core/db/engine.h"
#include "core/schema/schema.h"

#include <QString>
#include <QStringList>

namespace core::db {

// "CREATE TABLE <name> (...)" with one column a line, as the delivered database
// holds it. On a server the table has one more column, "rowid", that gives
// every row the stable address the file's rowid gives it.
QString createTableSql(const schema::TableDef &table, Dialect dialect = Dialect::SQLite);
// One "CREATE INDEX <table>_<column> ON <table>(<column>)" for each indexed column.
QStringList createIndexSql(const schema::TableDef &table);

// The fields in their order, then the rowid. condition: a condition the program
// itself sets (values never go into it: the ones it compares with are its
// parameters 1..conditionValues), or empty; detailField: when set, the rows
// whose detailField equals the parameter after the condition's; orderBy: a
// column, or empty for the order the rows were stored in.
QString selectSql(const schema::TableDef &table, const QString &condition, const QString &detailField, const QString &orderBy,
                  Dialect dialect = Dialect::SQLite, int conditionValues = 0);
// The fields as parameters 1..n; the statement's last insert gives the new row's rowid.
QString insertSql(const schema::TableDef &table, Dialect dialect = Dialect::SQLite);
// A server's bulk insert: "COPY <name> (<fields>, rowid) FROM STDIN", its rows
// in the server's text form, each with the rowid given to it beforehand; or
// without the rowid, which the server then gives each row in their order.
enum class CopiedRowid { Given, ByServer };
QString copyInSql(const schema::TableDef &table, CopiedRowid rowid = CopiedRowid::Given);
// A server's next `?1` rowids of the table, in the order they are given.
QString reserveRowidsSql(const schema::TableDef &table);

// The comparison that takes two NULLs for equal: "IS" in the file, "IS NOT DISTINCT FROM" on a server.
QString sameAs(Dialect dialect);

// The condition that the text in parameter `word`, folded to lower case by
// the caller, lies within one of the columns folded by lower(). In the file
// one call of the engine's own found_in() a row, on a server strpos() over the columns joined.
QString foundInSql(const QStringList &columns, const QString &word, Dialect dialect);

// How an update or delete finds its row: by the key in parameter n+1, or, for
// a row stored without a key, by its rowid in parameter n+1 (n: the number of
// fields). It changes the row only while its fields still hold the values
// of parameters n+2..2n+1 (null-safe), so that a row that another program
// changed since it was read is never overwritten: no row changed then.
enum class RowAddress { ByKey, ByRowid };
// Sets every field from parameters 1..n.
QString updateSql(const schema::TableDef &table, RowAddress address, Dialect dialect = Dialect::SQLite);
QString deleteSql(const schema::TableDef &table, RowAddress address, Dialect dialect = Dialect::SQLite);
// The one row an update or delete addresses, its key or rowid in parameter 1,
// read as selectSql reads rows.
QString selectAddressedSql(const schema::TableDef &table, RowAddress address);

} // namespace core::db
