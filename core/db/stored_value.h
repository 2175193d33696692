// The form values take in the database file: written by the statements' binding, read back into fields.
#pragma once

#include "core/schema/field_def.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

namespace core::db {

class Statement;

// The text as UTF-8 into out, whose memory is kept from value to value: the
// engines' binding of every text, most of it ASCII.
void writeUtf8(QByteArray &out, QStringView text);

// The characters of a stored date or time, held without a string of their
// own: every stored row binds one of each.
struct StoredText {
    char16_t chars[12];
    qsizetype size = 0;

    QStringView view() const { return QStringView(chars, size); }
};

// Dates as "yyyy-MM-dd" (nothing for a date that is invalid or outside the
// years 1 to 9999), times as "HH:mm:ss" (with ".zzz" when they carry milliseconds).
StoredText storedDate(const QDate &date);
StoredText storedTime(const QTime &time);

// A column of the current result row as a date or time field holds it: an
// invalid one for an empty column or one whose text is no date or time.
QDate readStoredDate(const Statement &stmt, int column);
QTime readStoredTime(const Statement &stmt, int column);

} // namespace core::db
