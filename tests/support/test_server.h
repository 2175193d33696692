// The test server: which engine a test program runs against, how to reach the server, and fresh databases on it.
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

// How to reach a running test server (scripts/pg-test-server.sh writes it).
struct TestServer {
    QString uri;            // superuser over TCP, 127.0.0.1 (also from Windows)
    QString socketUri;      // superuser over the Unix socket
    QString sslUri;         // TCP to host name localhost with sslmode=verify-full; needs an sslrootcert
    QString rootCert;       // the root certificate that signed the server's certificate
    QString wrongRootCert;  // a root certificate that did not
    int port = 0;
    QString problem;        // why there is none; empty when the fields above hold
};

// The server of this run, read from the file TARV_TEST_PG_ENV names.
TestServer testServer();
// The server that the connection file at path describes.
TestServer testServerFile(const QString &path);

} // namespace testsupport
