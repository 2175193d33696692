// The profile (INI) writer: sets one key of one section in a text file, in place.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// The file's bytes after setting section/key to value, with the effects of the
// Windows profile-string service: an existing key (section and key matched
// without regard to case) keeps its place, its spelling and its line end and
// gets the new value; a missing key is added after the last non-blank line of
// its section; a missing section is added at the end of the file; new lines end
// in CR LF; all other bytes stay as they were. The file keeps its encoding
// (UTF-16 LE or BE or UTF-8 by its byte-order mark); a file without a mark,
// and a new one (empty bytes), is in the ANSI code page (platform::ansiCodePage():
// the system's on Windows, as its profile service writes, 1252 elsewhere).
// Line breaks in the value are removed: one would split the key and leave the
// rest of the value as a line of its own.
QByteArray withProfileString(const QByteArray &file, const QString &section, const QString &key,
                             const QString &value);

// Reads the file (a missing one is new), sets the key and writes the file back
// at once. Throws core::Error("Unable to write to <file name>") when the file
// cannot be read or written.
void writeProfileString(const QString &fileName, const QString &section, const QString &key,
                        const QString &value);

} // namespace core
