// A log's lines as CSV for other tools: semicolons, decimal comma, UTF-8 with byte-order mark, CRLF.
#pragma once

#include "core/common/log_line.h"

#include <QString>

namespace core::exports {

// Writes the title row and one row per line into target through a
// replacement file; returns false with the system's reason when the write
// fails (the target is then untouched). A message holding a semicolon, a
// quote or a line break is quoted, its quotes doubled.
bool writeLogCsv(const QString &target, const common::LogLines &lines, QString &reason);

} // namespace core::exports
