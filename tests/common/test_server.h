// The PostgreSQL test server that ctest's postgres_server fixture runs: whether this run uses it, and how to reach it.
#pragma once

#include <QString>

namespace testsupport {

// How to reach the running test server (scripts/pg-test-server.sh writes it).
struct TestServer {
    QString uri;            // superuser over TCP, 127.0.0.1 (also from Windows)
    QString socketUri;      // superuser over the Unix socket
    QString sslUri;         // TCP to host name localhost with sslmode=verify-full; needs an sslrootcert
    QString rootCert;       // the root certificate that signed the server's certificate
    QString wrongRootCert;  // a root certificate that did not
    int port = 0;
    QString problem;        // why there is none; empty when the fields above hold
};

// Whether this run of the test program is one against the server (ctest gives
// it TARV_TEST_PG_ENV, tests/CMakeLists.txt's tarv_server_test).
bool serverTestRun();

// The server of this run, read from the file TARV_TEST_PG_ENV names.
TestServer testServer();

// The server that the connection file at path describes.
TestServer testServerFile(const QString &path);

} // namespace testsupport
