// The test server: which engine a test program runs against, and fresh databases on the server for it.
#pragma once

#include <QMap>
#include <QString>

namespace testsupport {

// Whether the program runs against the test server (TARV_TEST_ENGINE=postgresql)
// rather than a local file.
bool onServer();

// The lines KEY=value of the test server's connection file (its path in
// TARV_TEST_PG_ENV). A missing or incomplete file fails the test program:
// a server test never passes without its server.
QMap<QString, QString> serverSettings();
// The superuser's address of the test server (TARV_TEST_PG_URI).
QString serverAdminUri();

// The address of a new, empty database on the test server; the database is
// dropped when the test program ends.
QString freshServerDatabase();

// uri with its database name replaced by name.
QString withDatabaseName(const QString &uri, const QString &name);

} // namespace testsupport
