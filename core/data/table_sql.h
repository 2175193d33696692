// The SQL text of a table, built from its definition: create, select, insert, update, delete.
#pragma once

#include "core/data/schema.h"

#include <QString>
#include <QStringList>

namespace core {

// "CREATE TABLE <name> (...)" with one column a line, as the delivered database holds it.
QString createTableSql(const TableDef &table);
// One "CREATE INDEX <table>_<column> ON <table>(<column>)" for each indexed column.
QStringList createIndexSql(const TableDef &table);

// The fields in their order, then the rowid. condition: a condition the program
// itself sets (values never go into it), or empty; detailField: when set, the
// rows whose detailField equals parameter 1; orderBy: a column, or empty for
// the database's own order.
QString selectSql(const TableDef &table, const QString &condition, const QString &detailField, const QString &orderBy);
// The fields as parameters 1..n.
QString insertSql(const TableDef &table);

// How an update or delete finds its row: by the key in parameter n+1, or, for
// a row stored without a key, by its rowid in parameter n+1 (n: the number of
// fields). It changes the row only while its fields still hold the values
// of parameters n+2..2n+1 (null-safe), so that a row that another program
// changed since it was read is never overwritten: no row changed then.
enum class RowAddress { ByKey, ByRowid };
// Sets every field from parameters 1..n.
QString updateSql(const TableDef &table, RowAddress address);
QString deleteSql(const TableDef &table, RowAddress address);
// The one row an update or delete addresses, its key or rowid in parameter 1,
// read as selectSql reads rows.
QString selectAddressedSql(const TableDef &table, RowAddress address);

} // namespace core
