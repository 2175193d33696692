// Record identifiers held in 16 bytes instead of their 36 characters of text.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace core::data {

// A record identifier in the one form the program makes (lower-case hex
// digits in groups of 8, 4, 4, 4 and 12, joined by hyphens) packs into
// these bytes; any other text does not, so unpacking gives back the very text.
inline constexpr qsizetype packedRecordIdSize = 16;

// Writes the 16 bytes to out and returns true when text is such an identifier.
bool packRecordId(QStringView text, char *out);
bool packRecordId(QByteArrayView text, char *out);
QString unpackRecordId(const char *packed);

} // namespace core::data
