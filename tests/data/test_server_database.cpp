// A server's database: made by create-db from the table definitions, checked at opening, read-only sessions, a connection lost between actions.
#include "core/common/error.h"
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using testsupport::execSql;
using testsupport::querySingle;

class TestServerDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every table with its rowid and indexes, and the delivered rows; a
    // database that holds tables is refused and left as it was.
    void createDbMakesTheSchemaOnceOnly()
    {
        const QString db = testsupport::makeDatabase(m_dir);
        QCOMPARE(querySingle(db, "SELECT string_agg(table_name, ',' ORDER BY table_name) FROM information_schema.tables"
                                 " WHERE table_schema = current_schema()"),
                 QStringLiteral("cmreadings,companylogo,copyrecord,logdata,logheader,logoriginal,logprogram,logremarks,programs,protocolissues,runfigures,"
                                "screeddetails,settings"));
        QCOMPARE(querySingle(db, "SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema()"
                                 " AND column_name = 'rowid' AND is_identity = 'YES'"),
                 QStringLiteral("13"));
        QCOMPARE(querySingle(db, "SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes"
                                 " WHERE schemaname = current_schema() AND indexname NOT LIKE '%pkey' AND indexname NOT LIKE '%rowid%'"),
                 QStringLiteral("cmreadings_site_id,copyrecord_peer_id,logdata_site_id,logheader_site_id,logremarks_site_id,"
                                "programs_program_id,protocolissues_sha256,protocolissues_site_id"));
        QCOMPARE(querySingle(db, "SELECT string_agg(setting_id || '=' || settings_value, ',' ORDER BY settings_order) FROM Settings"),
                 QStringLiteral("company.name=,company.address=,company.phone=,company.email="));

        execSql(db, "UPDATE Settings SET settings_value = 'Firma' WHERE setting_id = 'company.name'");
        const QString error = testsupport::errorOf([&] { core::db::createDatabase(db); });
        QVERIFY2(error.contains(QStringLiteral("nicht leer")), qPrintable(error));
        QCOMPARE(querySingle(db, "SELECT settings_value FROM Settings WHERE setting_id = 'company.name'"), QStringLiteral("Firma"));
    }

    // Opening checks the tables as the file's are checked, and the rowid that addresses a row on the server.
    void openingChecksTheTables_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("error");
        QTest::newRow("table missing") << "DROP TABLE Programs" << "Die Tabelle „Programs“ fehlt in der Datenbank.";
        QTest::newRow("field too short") << "ALTER TABLE LogHeader ALTER COLUMN site_name TYPE VARCHAR(20)"
                                         << "Das Feld „site_name“ der Tabelle „LogHeader“ ist als „VARCHAR(20)“ angelegt; erwartet wird VARCHAR(250).";
        QTest::newRow("no rowid") << "ALTER TABLE LogData DROP COLUMN rowid" << "Der Tabelle „LogData“ fehlt die Spalte „rowid“";
    }
    void openingChecksTheTables()
    {
        QFETCH(QString, change);
        QFETCH(QString, error);
        const QString db = testsupport::makeDatabase(m_dir);
        execSql(db, change);
        core::data::TDM dm;
        const QString failure = testsupport::errorOf([&] { dm.openDatabase(db); });
        QVERIFY2(failure.startsWith(error), qPrintable(failure));
    }

    // Commands that only read open a session that refuses writes; the backup is the server's own.
    void readOnlySessionAndNoBackupsHere()
    {
        const QString db = testsupport::makeDatabase(m_dir);
        core::data::TDM dm;
        dm.openDatabase(db, core::db::Access::ReadOnly);
        QCOMPARE(dm.dbPostavke.recordCount(), 4);
        QCOMPARE(testsupport::errorOf([&] { dm.con.engine().executeScript(QStringLiteral("UPDATE Settings SET settings_value = 'x'")); }),
                 QStringLiteral("Die Datenbank ist nur zum Lesen geöffnet."));
        QCOMPARE(testsupport::errorOf([&] { dm.backUp(); }), core::data::TDM::serverBackupNote());
        QCOMPARE(dm.backUpBeforeChange(), std::nullopt);
    }

    // A connection the server ended while the program waited: the next read
    // connects anew and is tried once more, and the writes after it work with
    // the same table objects.
    void lostConnectionBetweenActionsReconnects()
    {
        const QString db = testsupport::makeDatabase(m_dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        dm.dbPrograms.appendRecord({QStringLiteral("p1"), QStringLiteral("Estrich"), 5, QStringLiteral("20,25"), 0, 20});
        execSql(db, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                    " WHERE application_name = 'Aufzeichnung Heizung' AND datname = current_database()"
                    " AND pid <> pg_backend_pid()");
        dm.dbPrograms.refresh();
        QCOMPARE(dm.dbPrograms.recordCount(), 1);
        dm.dbPrograms.appendRecord({QStringLiteral("p2"), QStringLiteral("Zement"), 7, QStringLiteral("20,30"), 0, 20});
        dm.dbPrograms.first();
        dm.dbPrograms.edit();
        dm.dbPrograms.setValue(QStringLiteral("days"), 9);
        dm.dbPrograms.post();
        QCOMPARE(querySingle(db, "SELECT string_agg(program_id || ':' || days, ',' ORDER BY program_id) FROM Programs"),
                 QStringLiteral("p1:9,p2:7"));
    }
};

TARV_TEST_GUILESS_MAIN(TestServerDatabase)
#include "test_server_database.moc"
