// The program folder's own files: the database beside the window program and tarvlog, and the running program file.
#pragma once

#include <QString>
#include <QStringList>

namespace core::common {

// The database file of the program folder.
inline QString databaseFileName()
{
    return QStringLiteral("TarvLogs.db");
}

// The programs' file names without extension (".exe" on Windows).
inline QStringList programNames()
{
    return {QStringLiteral("AufzeichnungHeizung"), QStringLiteral("tarvlog")};
}

// Whether two names in one folder name the same file as Windows compares
// names: without regard to case and without trailing dots and blanks.
bool sameFileName(const QString &first, const QString &second);

// The program folder (ending in a separator) and the running program file inside it.
struct ProgramFiles {
    QString folder;
    QString programFile;

    // Needs a QCoreApplication.
    static ProgramFiles running();
    // The program file's name with its extension replaced by ".old" (or ".old" appended).
    QString oldFile() const;
    // Whether a file of this name in the folder is one of the program's own:
    // the database and its journal files, the window program, tarvlog and the
    // running program file, with and without ".exe", and their ".old" files.
    // Names are compared as Windows compares them: without regard to case and
    // without trailing dots and blanks; a short-name alias ("TARVLO~1.DB")
    // counts as one of them too.
    bool owns(const QString &fileName) const;
};

} // namespace core::common
