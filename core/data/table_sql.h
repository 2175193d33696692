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

} // namespace core
