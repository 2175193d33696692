// The profile (INI) writer: sets keys of one section in a text file, in place.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace core::programs {

struct ProfileEntry {
    QString key;
    QString value;
};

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

// The bytes that setting the entries one after the other with withProfileString
// gives, found in one pass over the file: its cost grows with the file's size
// plus the number of entries, not with their product.
QByteArray withProfileStrings(const QByteArray &file, const QString &section, const QList<ProfileEntry> &entries);

// Reads the file (a missing one is new), sets the entries and replaces the file
// with the whole new content (platform::ReplacementFile), so that the file is
// at every moment either the old one or the complete new one. Only a regular
// file (or a new name) is written: a target that outputTargetRefusal refuses
// (a folder, pipe or device, the open database, the program's own files) is
// refused at once. Throws core::common::Error("Unable to write to <file name>. <reason>")
// when the file cannot be read, written or replaced, with the system's reason
// (a full drive, a write-protected file); the file then stays as it was.
void writeProfileStrings(const QString &fileName, const QString &section, const QList<ProfileEntry> &entries);

// writeProfileStrings with one entry.
void writeProfileString(const QString &fileName, const QString &section, const QString &key,
                        const QString &value);

} // namespace core::programs
