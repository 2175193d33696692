// The SHA-256 of bytes or of a file, as the program names files: 64 lower-case hex digits.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace core::common {

QString sha256Hex(QByteArrayView bytes);

// The SHA-256 of the file's content, read in pieces; throws core::common::Error naming
// the cause when it cannot be read.
QString fileSha256Hex(const QString &path);

} // namespace core::common
