// The system's file search: the entries of a folder that match a mask, each with its attribute word.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace platform {

// Windows file attribute bits (the attribute word of a search entry).
namespace attr {
constexpr quint32 ReadOnly = 0x1;
constexpr quint32 Hidden = 0x2;
constexpr quint32 System = 0x4;
constexpr quint32 Directory = 0x10;
constexpr quint32 Archive = 0x20;
constexpr quint32 Normal = 0x80;
constexpr quint32 SparseFile = 0x200;
constexpr quint32 ReparsePoint = 0x400;
constexpr quint32 Compressed = 0x800;
constexpr quint32 NotContentIndexed = 0x2000;
} // namespace attr

struct FoundEntry {
    QString name;          // without folder
    quint32 attributes = 0;
};

// Every entry of all kinds (hidden, system and folder entries included) that
// matches mask, a folder path followed by a wildcard pattern ("D:\\logs\\*.csv"),
// in the order the system returns them. A folder that cannot be searched gives no entries.
//
// Windows: FindFirstFileW/FindNextFileW with their wildcard rules and the
// entries' real attribute words.
// Elsewhere: the folder's entries in directory order, the pattern ("*" and "?")
// matched without regard to case, and attribute words that keep the meaning
// of the Windows ones: a folder 0x10, a name beginning with "." hidden 0x2,
// an entry this user cannot write read-only 0x1, a plain file archive 0x20, a
// symbolic link a reparse point 0x400. Pipes, sockets and devices are not
// listed: opening one could block.
QList<FoundEntry> findEntries(const QString &mask);

} // namespace platform
