// The names of the program folder's own files: the database beside the window program and tarvlog.
#pragma once

#include <QString>
#include <QStringList>

namespace core {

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

} // namespace core
