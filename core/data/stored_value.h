// The form values take in the database file: written by the statements' binding, read back into fields.
#pragma once

#include "core/data/field_def.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace core {

class Statement;

// Dates as "yyyy-MM-dd", times as "HH:mm:ss" (with ".zzz" when they carry milliseconds).
QString storedDate(const QDate &date);
QString storedTime(const QTime &time);

// A column of the current result row as the field holds it: a null QVariant
// for an empty column or one whose text is no value of the field's kind.
QVariant readStoredColumn(const Statement &stmt, int column, const FieldDef &field);

} // namespace core
