// The program folder's own file names, compared as Windows compares names.
#include "core/common/program_folder_files.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace core::common {

namespace {

QString oldName(const QString &name)
{
    // A dot at position 0 is not taken as an extension, so ".cfg" becomes ".cfg.old", while
    // "tarvlog.exe" becomes "tarvlog.old" and "TarvLogs.db" becomes "TarvLogs.old".
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".old");
}

// The name as Windows resolves it: trailing dots and blanks do not count.
QString comparable(const QString &name)
{
    qsizetype end = name.size();
    // Strips the trailing run of dots and blanks, so "TarvLogs.DB. ." compares as "tarvlogs.db". A
    // name made only of dots and blanks compares as the empty string.
    while (end > 0 && (name.at(end - 1) == u'.' || name.at(end - 1) == u' '))
        --end;
    return name.left(end).toCaseFolded();
}

// "NAME~1.EXT": Windows may give any long name such a short alias.
bool looksLikeShortAlias(const QString &name)
{
    const qsizetype tilde = name.indexOf(u'~');
    // A digit must follow the tilde directly, so "a~" and "a~b" are not aliases.
    return tilde >= 0 && tilde + 1 < name.size() && name.at(tilde + 1).isDigit();
}

} // namespace

bool sameFileName(const QString &first, const QString &second)
{
    return comparable(first) == comparable(second);
}

ProgramFiles ProgramFiles::running()
{
    const QString folder = platform::programFolder();
    return ProgramFiles{folder, folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
}

QString ProgramFiles::oldFile() const
{
    return folder + oldName(QFileInfo(programFile).fileName());
}

bool ProgramFiles::owns(const QString &fileName) const
{
    // An alias cannot be mapped to its long name from the text alone, so every name of that shape
    // counts as owned and is refused.
    if (looksLikeShortAlias(fileName))
        return true;
    // The list is rebuilt on each call from the database name, its three journal names and its
    // ".old" name.
    const QString database = databaseFileName();
    QStringList own{database, database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
                    database + QStringLiteral("-shm"), oldName(database)};
    QStringList programs = programNames();
    // An empty programFile, as in ProgramFiles{}, adds no running file and leaves only the fixed
    // names.
    if (!programFile.isEmpty())
        programs.append(QFileInfo(programFile).fileName());
    for (const QString &program : programs)
        own << program << program + QStringLiteral(".exe") << oldName(program);
    return std::any_of(own.cbegin(), own.cend(), [&](const QString &file) { return sameFileName(file, fileName); });
}

} // namespace core::common
