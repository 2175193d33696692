// Reads the test server's connection file: KEY=value lines, written whole by the fixture's start.
#include "tests/common/test_server.h"

#include <QFile>
#include <QHash>

namespace testsupport {

namespace {

// The variable holds the path of the connection file.
const char *const environmentName = "TARV_TEST_PG_ENV";

} // namespace

// A non-empty variable marks a run with a test server.
bool serverTestRun()
{
    return !qEnvironmentVariableIsEmpty(environmentName);
}

// When the variable is unset, the result carries only a problem text and no file is read.
TestServer testServer()
{
    const QString path = qEnvironmentVariable(environmentName);
    if (path.isEmpty()) {
        TestServer none;
        none.problem = QStringLiteral("%1 is not set: the test is not registered with tarv_server_test").arg(QLatin1String(environmentName));
        return none;
    }
    return testServerFile(path);
}

TestServer testServerFile(const QString &path)
{
    TestServer server;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        server.problem = QStringLiteral("No test server: %1 (%2)").arg(path, file.errorString());
        return server;
    }
    QHash<QString, QString> values;
    // A few short lines; anything longer is not this file.
    const QByteArray content = file.read(64 * 1024);
    for (const QByteArray &line : content.split('\n')) {
        // Lines without an equals sign, or starting with one, are skipped. The split is at the
        // first equals sign, so values may contain more, and a later duplicate key replaces an
        // earlier one.
        const int equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)).trimmed());
    }
    server.uri = values.value(QStringLiteral("TARV_TEST_PG_URI"));
    server.socketUri = values.value(QStringLiteral("TARV_TEST_PG_SOCKET_URI"));
    server.sslUri = values.value(QStringLiteral("TARV_TEST_PG_SSL_URI"));
    server.rootCert = values.value(QStringLiteral("TARV_TEST_PG_ROOT_CERT"));
    server.wrongRootCert = values.value(QStringLiteral("TARV_TEST_PG_WRONG_ROOT_CERT"));
    // toInt returns 0 for missing or bad text, which the check below treats as incomplete.
    server.port = values.value(QStringLiteral("TARV_TEST_PG_PORT")).toInt();
    // Only these four values are required; the socket address and the wrong root certificate may
    // stay empty.
    if (server.uri.isEmpty() || server.sslUri.isEmpty() || server.rootCert.isEmpty() || server.port <= 0)
        server.problem = QStringLiteral("Incomplete test server file %1").arg(path);
    return server;
}

} // namespace testsupport
