// Choosing the database: a server's address told from a file's path, shown without a password, named by Datenbank.ini.
#include "core/db/database_location.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestDatabaseLocation : public QObject {
    Q_OBJECT

private slots:
    void shownWithoutPassword_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown");
        QTest::newRow("server") << "postgresql://technik@server/tarvlogs" << "postgresql://technik@server/tarvlogs";
        QTest::newRow("password in the address") << "postgresql://technik:geheim@server:5432/tarvlogs"
                                                  << "postgresql://technik@server:5432/tarvlogs";
        QTest::newRow("password as a parameter") << "postgres://server/tarvlogs?password=geheim&sslmode=verify-full"
                                                 << "postgres://server/tarvlogs?sslmode=verify-full";
        QTest::newRow("password as the last parameter") << "postgresql://server/tarvlogs?sslmode=require&password=x"
                                                        << "postgresql://server/tarvlogs?sslmode=require";
        QTest::newRow("key=value") << "host=server dbname=tarvlogs user=technik"
                                   << "host=server dbname=tarvlogs user=technik";
        QTest::newRow("key=value, password") << "host=server password=geheim dbname=tarvlogs"
                                             << "host=server dbname=tarvlogs";
        QTest::newRow("key=value, quoted password") << "host=server dbname=tarvlogs password = 'ge heim\\' x'"
                                                    << "host=server dbname=tarvlogs";
        QTest::newRow("file") << "C:/Programme/Heizung/TarvLogs.db" << QDir::toNativeSeparators("C:/Programme/Heizung/TarvLogs.db");
        QTest::newRow("file with '=' in its name") << "C:/Daten/a=b.db" << QDir::toNativeSeparators("C:/Daten/a=b.db");
        QTest::newRow("relative file with '='") << "x=1.db" << QStringLiteral("x=1.db");
    }
    void shownWithoutPassword()
    {
        QFETCH(QString, location);
        QFETCH(QString, shown);
        QCOMPARE(core::db::locationForDisplay(location), shown);
        QCOMPARE(core::db::isServerLocation(location), location.startsWith(QLatin1String("postgres")) || location.startsWith(QLatin1String("host")));
    }

    // The settings file beside the program: without it the local file; with
    // it the server it names; one that names none is refused with the cause.
    void chosenBySettingsFile_data()
    {
        QTest::addColumn<QByteArray>("content");   // "-": no file
        QTest::addColumn<QString>("database");     // "<folder>": the folder's TarvLogs.db
        QTest::addColumn<QString>("error");
        QTest::newRow("no file") << QByteArray("-") << "<folder>TarvLogs.db" << "";
        QTest::newRow("section and comments")
            << QByteArray("; Datenbank der Firma\r\n[Datenbank]\r\nServer = postgresql://technik@server/tarvlogs\r\n")
            << "postgresql://technik@server/tarvlogs" << "";
        QTest::newRow("no section") << QByteArray("server=postgres://büro/logs") << "postgres://büro/logs" << "";
        QTest::newRow("no key") << QByteArray("[Datenbank]\n# leer\n") << "" << "nennt keine Datenbank";
        QTest::newRow("a file's path") << QByteArray("Server=D:\\TarvLogs.db") << "" << "Adresse eines Datenbankservers";
    }
    void chosenBySettingsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, database);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        if (content != "-") {
            QFile file(folder + QStringLiteral("Datenbank.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QString chosen;
        const QString failure = testsupport::errorOf([&] { chosen = core::db::defaultDatabase(folder); });
        if (error.isEmpty()) {
            QCOMPARE(failure, QStringLiteral("(no error)"));
            QCOMPARE(chosen, QString(database).replace(QStringLiteral("<folder>"), folder));
        } else {
            QVERIFY2(failure.contains(error), qPrintable(failure));
            QVERIFY(failure.contains(QStringLiteral("Datenbank.ini")));
        }
    }
};

TARV_TEST_GUILESS_MAIN(TestDatabaseLocation)
#include "test_database_location.moc"
