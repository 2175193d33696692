// The test server's connection file read, and fresh databases on the server for one test program, made through the program's own connection and dropped at its end.
#include "tests/support/test_server.h"

#include "core/db/connection.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace testsupport {

namespace {

[[noreturn]] void failProgram(const QString &why)
{
    std::fprintf(stderr, "FAIL: %s\n", qPrintable(why));
    std::fflush(stderr);
    std::exit(1);
}

// The KEY=value lines of a connection file; empty with problem set when it cannot be read.
QMap<QString, QString> readConnectionFile(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("the test server's connection file %1 cannot be read (is the server running?): %2")
                       .arg(path, file.errorString());
        return {};
    }
    QMap<QString, QString> read;
    // A few short lines; anything longer is not this file.
    for (const QByteArray &line : file.read(64 * 1024).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            read.insert(QString::fromUtf8(line.first(eq)).trimmed(), QString::fromUtf8(line.mid(eq + 1)).trimmed());
    }
    return read;
}

void runOnServer(const QString &uri, const QString &sql)
{
    core::db::Connection con;
    con.setDatabase(uri);
    con.open();
    con.executeScript(sql);
}

// Drops what the program made when it ends, whatever the tests left open: when the application
// object goes, while the libraries are all there (under Wine a connection made during the
// program's exit fails or hangs), else at exit. It keeps the server's address itself.
struct MadeDatabases {
    QString adminUri;
    QStringList names;
    void dropAll()
    {
        for (const QString &name : std::exchange(names, {})) {
            try {
                runOnServer(adminUri, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
            } catch (const std::exception &) {
                // The test server and its folder go at the end of the run all the same.
            }
        }
    }
    ~MadeDatabases() { dropAll(); }
};

MadeDatabases &madeDatabases()
{
    static MadeDatabases made;
    static const bool dropWithTheApplication = [] {
        qAddPostRoutine([] { madeDatabases().dropAll(); });
        return true;
    }();
    Q_UNUSED(dropWithTheApplication);
    return made;
}

} // namespace

bool onServer()
{
    return qEnvironmentVariable("TARV_TEST_ENGINE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

QMap<QString, QString> serverSettings()
{
    static const QMap<QString, QString> settings = [] {
        const QString path = qEnvironmentVariable("TARV_TEST_PG_ENV");
        if (path.isEmpty())
            failProgram(QStringLiteral("TARV_TEST_PG_ENV names no connection file of the test server"));
        QString problem;
        const QMap<QString, QString> read = readConnectionFile(path, &problem);
        if (!problem.isEmpty())
            failProgram(problem);
        return read;
    }();
    return settings;
}

QString serverAdminUri()
{
    const QString uri = serverSettings().value(QStringLiteral("TARV_TEST_PG_URI"));
    if (uri.isEmpty())
        failProgram(QStringLiteral("the test server's connection file gives no TARV_TEST_PG_URI"));
    return uri;
}

QString withDatabaseName(const QString &uri, const QString &name)
{
    QUrl url(uri);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

QString freshServerDatabase()
{
    // Wine hands out process ids again soon after a program ends, and a program that crashed kept
    // its databases: the random part keeps a later program from meeting an earlier one's name.
    static const QString program = QStringLiteral("tarvtest_%1_%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    static int count = 0;
    const QString name = QStringLiteral("%1_%2").arg(program).arg(++count);
    MadeDatabases &made = madeDatabases();
    made.adminUri = serverAdminUri();
    runOnServer(made.adminUri, QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
    made.names << name;
    return withDatabaseName(serverAdminUri(), name);
}

TestServer testServer()
{
    const QString path = qEnvironmentVariable("TARV_TEST_PG_ENV");
    if (path.isEmpty()) {
        TestServer none;
        none.problem = QStringLiteral("TARV_TEST_PG_ENV names no connection file of the test server");
        return none;
    }
    return testServerFile(path);
}

TestServer testServerFile(const QString &path)
{
    TestServer server;
    const QMap<QString, QString> values = readConnectionFile(path, &server.problem);
    if (!server.problem.isEmpty())
        return server;
    server.uri = values.value(QStringLiteral("TARV_TEST_PG_URI"));
    server.socketUri = values.value(QStringLiteral("TARV_TEST_PG_SOCKET_URI"));
    server.sslUri = values.value(QStringLiteral("TARV_TEST_PG_SSL_URI"));
    server.rootCert = values.value(QStringLiteral("TARV_TEST_PG_ROOT_CERT"));
    server.wrongRootCert = values.value(QStringLiteral("TARV_TEST_PG_WRONG_ROOT_CERT"));
    server.port = values.value(QStringLiteral("TARV_TEST_PG_PORT")).toInt();
    if (server.uri.isEmpty() || server.sslUri.isEmpty() || server.rootCert.isEmpty() || server.port <= 0)
        server.problem = QStringLiteral("Incomplete test server file %1").arg(path);
    return server;
}

} // namespace testsupport
