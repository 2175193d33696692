// The file search: FindFirstFileW/FindNextFileW on Windows, readdir with mapped attribute words elsewhere.
#include "platform/file_search.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_WIN

QList<FoundEntry> findEntries(const QString &mask)
{
    QList<FoundEntry> entries;
    WIN32_FIND_DATAW data;
    // FindFirstFileW already fills data with the first entry, so the loop appends before it asks
    // for the next one.
    const HANDLE search = FindFirstFileW(reinterpret_cast<const wchar_t *>(mask.utf16()), &data);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    do {
        entries.append({QString::fromWCharArray(data.cFileName), quint32(data.dwFileAttributes)});
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return entries;
}

#else

namespace {

// "*" any run of characters, "?" any one character; case does not count.
bool matches(QStringView pattern, QStringView name)
{
    // star remembers the last '*' and resume the name position it has absorbed up to; on a
    // mismatch that '*' takes one more character and matching restarts after it. For example,
    // "*.csv" against "a.b.csv" first fails at "b", then absorbs "a.b" and matches ".csv".
    qsizetype p = 0, n = 0, star = -1, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            star = p++;
            resume = n;
        } else if (p < pattern.size()
                   && (pattern.at(p) == QLatin1Char('?')
                       || pattern.at(p).toCaseFolded() == name.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest of the name.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

} // namespace

QList<FoundEntry> findEntries(const QString &mask)
{
    QList<FoundEntry> entries;
    const qsizetype cut = mask.lastIndexOf(QLatin1Char('/'));
    // Only '/' separates the folder, which keeps its trailing slash; with no slash, the whole mask
    // is the pattern, searched in the current folder.
    const QString folder = cut < 0 ? QStringLiteral(".") : mask.left(cut + 1);
    const QString pattern = mask.mid(cut + 1);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!matches(pattern, name))
            continue;
        struct stat st {};
        // Links are not followed, so a link is reported as itself. An entry that vanished after
        // readdir is skipped.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        quint32 attributes = 0;
        // Only links, folders and regular files are listed; anything else takes the continue
        // below.
        if (S_ISLNK(st.st_mode))
            attributes |= attr::ReparsePoint;
        else if (S_ISDIR(st.st_mode))
            attributes |= attr::Directory;
        else if (S_ISREG(st.st_mode))
            attributes |= attr::Archive;
        else
            continue;
        // "." and ".." begin with a dot, so when the pattern matches them they count as hidden
        // folders.
        if (name.startsWith(QLatin1Char('.')))
            attributes |= attr::Hidden;
        // With flags 0, faccessat checks write access with the process's real user and group.
        if (::faccessat(dirFd, entry->d_name, W_OK, 0) != 0)
            attributes |= attr::ReadOnly;
        entries.append({name, attributes});
    }
    ::closedir(dir);
    return entries;
}

#endif

} // namespace platform
