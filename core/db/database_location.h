// Where the data lives: the path of a local database file or the address of a PostgreSQL server's database.
#pragma once

#include <QString>

namespace core::db {

// Whether location is a server's address ("postgresql://..." or
// "postgres://..."), not the path of a file.
bool isServerLocation(const QString &location);

// The location as the user is shown it: a file's path in the system's form;
// a server's address without a password, should one have been written into it.
QString locationForDisplay(const QString &location);

// The file beside the program that names a server's database: "Datenbank.ini".
QString databaseChoiceFileName();

// The database that the settings file in folder names, or empty when there
// is no such file (the local file is used). Throws core::common::Error naming the
// cause when the file is there but names no server's database.
QString chosenDatabase(const QString &folder);

// The database the programs in folder use: the server's that the settings
// file names, otherwise the file TarvLogs.db in the folder (folder ends in '/').
QString defaultDatabase(const QString &folder);

} // namespace core::db
