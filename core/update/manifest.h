// The update manifest rule: which build the server offers and where its package lies.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace core::update {

// The manifest's lines; lines end with CR LF, LF or CR, and a final line end
// does not start another line. Empty text has no line.
QStringList manifestLines(const QString &text);

// The package address to offer, or nothing. Line 1 must be a whole number that
// the build is strictly less than (signed 32-bit); with force those tests are
// skipped. Line 2 is the address; without it (or when it is empty) nothing is offered.
std::optional<QString> offeredPackage(const QString &manifestText, qint32 build, bool force);

} // namespace core::update
