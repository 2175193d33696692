// Reading the programs that a device program file holds, as the export writes them.
#pragma once

#include "core/programs/program_values.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace core::programs {

// A program file is a few kilobytes; these bound what a damaged or hostile one can cost.
inline constexpr qsizetype kLargestProgramFile = 4 * 1024 * 1024;
inline constexpr int kMostProgramEntries = 1000;

// The programs of the section "ProgramMode": "Entries" groups of "Line"n,
// "Duration"n, "Temperatures"n and "EndTemp"n, in group order. The file is in
// the ANSI code page, or UTF-16 or UTF-8 by its byte-order mark; section and
// key names are matched without regard to case, the first line of a key
// counts, blanks around a value do not. A key missing from a group reads as
// an empty value; groups beyond "Entries" are no programs. Throws core::common::Error
// naming the cause when the file is too large or not text, has no section or
// no valid "Entries", misses a whole group, or holds a value that the Programs
// table cannot take (a text longer than its field, days or an end temperature
// that is no whole number).
QList<ProgramValues> parseProgramFile(const QByteArray &bytes);

// Reads the file (at most kLargestProgramFile bytes) and parses it; throws
// core::common::Error naming the file when it cannot be read.
QList<ProgramValues> readProgramFile(const QString &fileName);

} // namespace core::programs
