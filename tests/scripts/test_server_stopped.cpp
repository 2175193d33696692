// A database server stopped while the program works: the action fails with the cause, nothing is stored half, and once the server is back the next action works.
#include "core/db/connection.h"
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test makes a database of its own ("stopped", "restarted") on the one server that
// initTestCase starts, so the two tests share the server's halts and resumes but never their rows.
class TestServerStopped : public QObject {
    Q_OBJECT

private:
    // A server of this test's own: stopping the tests' shared one would fail the others.
    QTemporaryDir m_dir;
    // The script's state folder inside m_dir; it is passed on every script call, and the tests
    // read connection.env from it.
    QString m_state;

    // Runs the server script with the action and the state folder, and gives true only if it ended
    // normally with exit code 0 within 180000 ms (three minutes); otherwise it prints the action
    // and the script's standard error.
    bool script(const QString &action)
    {
        QProcess p;
        p.start(QStringLiteral("bash"),
                {testsupport::testDataPath(QStringLiteral("../scripts/pg-test-server.sh")), action, m_state});
        const bool ended = p.waitForFinished(180000);
        if (!ended || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s: %s", qPrintable(action), p.readAllStandardError().constData());
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // m_state has to be set before "start", because every script call hands it to the script.
        m_state = m_dir.filePath(QStringLiteral("state"));
        QVERIFY(script(QStringLiteral("start")));
    }

    // The result is not checked: the tests are over, and a failed stop only leaves a warning.
    void cleanupTestCase() { script(QStringLiteral("stop")); }

    void stoppedServerFailsTheActionAndTheNextOneWorksAfterItsReturn()
    {
        // connection.env is written into the state folder by the script's "start"; a nonempty
        // problem means the server's address could not be read.
        const testsupport::TestServer server = testsupport::testServerFile(m_state + QStringLiteral("/connection.env"));
        QVERIFY2(server.problem.isEmpty(), qPrintable(server.problem));
        {
            core::db::Connection admin;
            admin.setDatabase(server.uri);
            admin.open();
            // The admin connection lives only in this block and creates the test's own database on
            // the server.
            admin.executeScript(QStringLiteral("CREATE DATABASE stopped"));
        }
        const QString uri = testsupport::withDatabaseName(server.uri, QStringLiteral("stopped"));
        // createDatabase runs on the new database's URI; the later count from Programs needs the
        // table it lays down.
        core::db::createDatabase(uri);

        core::data::TDM dm;
        dm.openDatabase(uri);
        // One program is stored while the server runs, so the count of 1 checked later is the
        // baseline.
        dm.dbPrograms.appendRecord({QStringLiteral("p1"), QStringLiteral("Estrich"), 5, QStringLiteral("20,25"), 0, 20});

        QVERIFY(script(QStringLiteral("halt")));
        // errorOf runs the append and gives back the message of its failure.
        const QString lost = testsupport::errorOf([&] {
            dm.dbPrograms.appendRecord({QStringLiteral("p2"), QStringLiteral("Zement"), 7, QStringLiteral("20,30"), 0, 20});
        });
        QVERIFY2(lost.contains(QStringLiteral("Datenbankserver")), qPrintable(lost));
        // No transaction is left open, so nothing of p2 was half stored.
        QVERIFY(!dm.con.inTransaction());

        QVERIFY(script(QStringLiteral("resume")));
        // The failed append can leave the table in edit state; it is cancelled so refresh and the
        // next append start from browse.
        if (dm.dbPrograms.isEditing())
            dm.dbPrograms.cancel();
        dm.dbPrograms.refresh();
        // Still 1 row after the refresh: p2 did not reach the server.
        QCOMPARE(dm.dbPrograms.recordCount(), 1);
        dm.dbPrograms.appendRecord({QStringLiteral("p2"), QStringLiteral("Zement"), 7, QStringLiteral("20,30"), 0, 20});
        // The count is read through a separate query, so it shows what the server holds and not
        // the data module's cache.
        QCOMPARE(testsupport::querySingle(uri, QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("2"));
    }

    // The server restarted between two actions: a read connects anew and is
    // tried once more; a write fails whole, with the server's words only
    // under "Details", and the next one works.
    void afterARestartAReadWorksAndAWriteFailsWhole()
    {
        const testsupport::TestServer server = testsupport::testServerFile(m_state + QStringLiteral("/connection.env"));
        QVERIFY2(server.problem.isEmpty(), qPrintable(server.problem));
        {
            core::db::Connection admin;
            admin.setDatabase(server.uri);
            admin.open();
            admin.executeScript(QStringLiteral("CREATE DATABASE restarted"));
        }
        const QString uri = testsupport::withDatabaseName(server.uri, QStringLiteral("restarted"));
        core::db::createDatabase(uri);
        core::data::TDM dm;
        dm.openDatabase(uri);
        dm.dbPrograms.appendRecord({QStringLiteral("p1"), QStringLiteral("Estrich"), 5, QStringLiteral("20,25"), 0, 20});

        QVERIFY(script(QStringLiteral("halt")));
        QVERIFY(script(QStringLiteral("resume")));
        // A read after a full halt and resume: it has to reconnect and retry, and the count of 1
        // shows it did.
        dm.dbPrograms.refresh();
        QCOMPARE(dm.dbPrograms.recordCount(), 1);

        QVERIFY(script(QStringLiteral("halt")));
        QVERIFY(script(QStringLiteral("resume")));
        // A second restart, then a write: this time the action must fail as a whole instead of
        // being retried.
        const QString lost = testsupport::errorOf([&] {
            dm.dbPrograms.appendRecord({QStringLiteral("p2"), QStringLiteral("Zement"), 7, QStringLiteral("20,30"), 0, 20});
        });
        QVERIFY2(lost.startsWith(QStringLiteral("Die Verbindung zum Datenbankserver ist abgebrochen. ")), qPrintable(lost));
        // Part 0 is the text before the first "\n\nDetails: "; with no such separator it is the
        // whole message.
        const QString beforeDetails = lost.section(QStringLiteral("\n\nDetails: "), 0, 0);
        for (const char *serverWords : {"FATAL", "terminating", "closed", "unexpectedly"})
            QVERIFY2(!beforeDetails.contains(QLatin1String(serverWords)), qPrintable(lost));
        if (dm.dbPrograms.isEditing())
            dm.dbPrograms.cancel();
        // The same p2 row again now succeeds, and the count of 2 confirms that exactly one copy
        // was stored.
        dm.dbPrograms.appendRecord({QStringLiteral("p2"), QStringLiteral("Zement"), 7, QStringLiteral("20,30"), 0, 20});
        QCOMPARE(testsupport::querySingle(uri, QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("2"));
    }
};

// Runs the test without a GUI application.
TARV_TEST_GUILESS_MAIN(TestServerStopped)
#include "test_server_stopped.moc"
