// Encrypted, checked connections to the server: verify-full trusts the server's root certificate and its names only.
#include "core/db/connection.h"
#include "core/db/database_location.h"
#include "core/db/server_address.h"
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>

class TestServerTls : public QObject {
    Q_OBJECT

private:
    testsupport::TestServer server;

    struct ConnectionDeleter {
        void operator()(PGconn *connection) const { PQfinish(connection); }
    };
    using Connection = std::unique_ptr<PGconn, ConnectionDeleter>;

    static Connection connect(const QString &uri)
    {
        return Connection(PQconnectdb(uri.toUtf8().constData()));
    }

    static QString singleValue(PGconn *connection, const char *sql)
    {
        PGresult *result = PQexec(connection, sql);
        const QString value = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1
                                  ? QString::fromUtf8(PQgetvalue(result, 0, 0))
                                  : QStringLiteral("(%1)").arg(QString::fromUtf8(PQerrorMessage(connection)));
        PQclear(result);
        return value;
    }

private slots:
    void initTestCase()
    {
        server = testsupport::testServer();
        QVERIFY2(server.problem.isEmpty(), qPrintable(server.problem));
    }

    void verifyFull_data()
    {
        QTest::addColumn<QString>("address");     // the server's address as a PC gives it, before the query
        QTest::addColumn<bool>("rightRoot");      // which root certificate the PC holds
        QTest::addColumn<QString>("refusal");     // part of libpq's message; empty: the connection is made

        const QString port = QString::number(server.port);
        const QString byName = server.sslUri;
        const QString byAddress = QStringLiteral("postgresql://postgres@127.0.0.1:%1/postgres?sslmode=verify-full").arg(port);
        const QString otherName = QStringLiteral("postgresql://postgres@tarv-server.invalid:%1/postgres?hostaddr=127.0.0.1&sslmode=verify-full").arg(port);

        QTest::newRow("host name, right root") << byName << true << QString();
        QTest::newRow("address, right root") << byAddress << true << QString();
        QTest::newRow("host name, wrong root") << byName << false << QStringLiteral("certificate verify failed");
        QTest::newRow("address, wrong root") << byAddress << false << QStringLiteral("certificate verify failed");
        QTest::newRow("name not in the certificate") << otherName << true << QStringLiteral("does not match host name");
    }

    void verifyFull()
    {
        QFETCH(QString, address);
        QFETCH(bool, rightRoot);
        QFETCH(QString, refusal);

        // Given as a parameter: libpq would otherwise look in the user's own
        // folder (%APPDATA%\postgresql\root.crt on Windows).
        const QString rootCert = rightRoot ? server.rootCert : server.wrongRootCert;
        const QString uri = address + QStringLiteral("&connect_timeout=20&sslrootcert=")
                            + QString::fromLatin1(QUrl::toPercentEncoding(rootCert));
        const Connection connection = connect(uri);
        const QString message = QString::fromUtf8(PQerrorMessage(connection.get()));

        if (refusal.isEmpty()) {
            QVERIFY2(PQstatus(connection.get()) == CONNECTION_OK, qPrintable(message));
            QCOMPARE(PQsslInUse(connection.get()), 1);
            // The server's own view: this session is encrypted.
            QCOMPARE(singleValue(connection.get(), "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"),
                     QStringLiteral("t"));
        } else {
            QCOMPARE(PQstatus(connection.get()), CONNECTION_BAD);
            QVERIFY2(message.contains(refusal), qPrintable(message));
        }
    }

    // The program's own connection by the address's sslmode and the root
    // certificate the PC holds. Naming none over TCP is verify-full; a mode
    // that checks less still works as libpq defines it (a root certificate
    // present is checked even under require), and the status line says that
    // the server is not checked.
    void programSslModes_data()
    {
        QTest::addColumn<QString>("mode");        // the address's sslmode; empty: none named
        QTest::addColumn<bool>("keyValue");       // the address in key=value form instead of a URI
        QTest::addColumn<bool>("rightRoot");
        QTest::addColumn<QString>("outcome");     // "encrypted", "plain" or "refused"
        QTest::addColumn<bool>("unchecked");      // the status line's note

        struct Case {
            const char *mode;
            const char *right;
            const char *wrong;
            bool unchecked;
        };
        const Case cases[] = {
            {"", "encrypted", "refused", false},
            {"verify-full", "encrypted", "refused", false},
            {"verify-ca", "encrypted", "refused", false},
            {"require", "encrypted", "refused", true},
            {"prefer", "encrypted", "plain", true},
            {"allow", "plain", "plain", true},
            {"disable", "plain", "plain", true},
        };
        for (const Case &c : cases) {
            for (const bool keyValue : {false, true}) {
                for (const bool right : {true, false}) {
                    QTest::addRow("%s, %s, %s root", *c.mode ? c.mode : "no sslmode", keyValue ? "key=value" : "URI",
                                  right ? "right" : "wrong")
                        << QString::fromLatin1(c.mode) << keyValue << right << QString::fromLatin1(right ? c.right : c.wrong)
                        << c.unchecked;
                }
            }
        }
    }

    void programSslModes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, keyValue);
        QFETCH(bool, rightRoot);
        QFETCH(QString, outcome);
        QFETCH(bool, unchecked);

        const QString rootCert = rightRoot ? server.rootCert : server.wrongRootCert;
        QString address;
        if (keyValue) {
            address = QStringLiteral("host=localhost hostaddr=127.0.0.1 port=%1 dbname=postgres user=postgres password='geh eim' "
                                     "sslrootcert='%2'").arg(server.port).arg(rootCert);
            if (!mode.isEmpty())
                address += QStringLiteral(" sslmode=") + mode;
        } else {
            address = QStringLiteral("postgresql://postgres:geheim@localhost:%1/postgres?hostaddr=127.0.0.1&sslrootcert=%2")
                          .arg(server.port)
                          .arg(QString::fromLatin1(QUrl::toPercentEncoding(rootCert)));
            if (!mode.isEmpty())
                address += QStringLiteral("&sslmode=") + mode;
        }
        QVERIFY(core::db::isServerLocation(address));
        QCOMPARE(!core::db::uncheckedSslMode(address).isEmpty(), unchecked);
        QVERIFY(!core::db::locationForDisplay(address).contains(QStringLiteral("geh")));

        core::db::Connection con;
        con.setDatabase(address);
        try {
            con.open();
            core::db::Statement ssl(con, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"));
            QVERIFY(ssl.step());
            QCOMPARE(ssl.text(0) == QLatin1String("true") || ssl.text(0) == QLatin1String("t") || ssl.text(0) == QLatin1String("1")
                         ? QStringLiteral("encrypted")
                         : QStringLiteral("plain"),
                     outcome);
        } catch (const core::common::Error &e) {
            QCOMPARE(QStringLiteral("refused"), outcome);
            QVERIFY2(e.text().contains(QStringLiteral("certificate verify failed")), qPrintable(e.text()));
            QVERIFY2(!e.text().contains(QStringLiteral("geh")), qPrintable(e.text()));
        }
    }

    void plainConnectionStillWorks()
    {
        // The tests' own superuser address asks for TLS without checking the certificate (sslmode=require).
        const Connection connection = connect(server.uri);
        QVERIFY2(PQstatus(connection.get()) == CONNECTION_OK, PQerrorMessage(connection.get()));
        QCOMPARE(singleValue(connection.get(), "SELECT current_setting('server_version_num')::int / 10000"),
                 QStringLiteral("15"));
    }
};

TARV_TEST_GUILESS_MAIN(TestServerTls)
#include "test_server_tls.moc"
