// Record identifiers: a fresh GUID as lower-case text without braces (36 characters).
#pragma once

#include <QString>
#include <QStringView>

namespace core::common {

QString newRecordId();

// The same without a string of its own, for the import, which makes one for each line.
struct RecordIdChars {
    char16_t chars[36];
    QStringView view() const { return QStringView(chars, 36); }
};
RecordIdChars newRecordIdChars();

} // namespace core::common
