// The device file kept byte for byte with its log: packed at the import, unpacked and checked when written back.
#pragma once

#include "core/logs/original_files.h"

#include <QByteArray>
#include <QString>

namespace core::import {

// The file's bytes packed with zlib, with its name, size and SHA-256.
logs::KeptOriginal keepOriginal(const QString &fileName, const QByteArray &bytes);

// The bytes of a kept original; throws core::common::Error when they are not the
// file that was kept (size or SHA-256 differ).
QByteArray unpackOriginal(const logs::KeptOriginal &kept);

// Writes the kept original of the log siteId to target, byte for byte, under
// a temporary name renamed once whole; refuses the targets no output may
// replace. Returns the original's description; throws core::common::Error with the cause.
logs::KeptOriginal exportOriginal(const db::Connection &con, const QString &siteId, const QString &target);

} // namespace core::import
