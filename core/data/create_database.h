// Making a new database file: the four tables and the delivered Settings rows.
#pragma once

#include <QString>

namespace core {

// Writes a new database file at path with every table of the schema, their
// indexes and the four company settings rows (empty values). The file appears
// whole or not at all; an existing file is never touched. Throws core::Error
// naming the cause.
void createDatabase(const QString &path);

} // namespace core
