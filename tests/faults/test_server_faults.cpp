// Faults of the server in the middle of an import: the session ended by the server, a statement over its time limit.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/log_file_reader.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using testsupport::execSql;
using testsupport::querySingle;

namespace {

// Lines per generated log; the stored-row checks below compare against it.
constexpr int kLines = 2000;

// The same log layout as the import test uses, as text; logText(1) starts "SN1;", which the
// message checks later look for.
QString logText(int serial)
{
    QString text = QStringLiteral("SN%1;24.05.2018;14:30;Estrich;Start\r\n").arg(serial);
    for (int i = 0; i < kLines - 2; ++i)
        text += QStringLiteral("24.05.2018;%1:%2;20C;%3C\r\n").arg(15 + i / 60 % 8).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i % 90);
    text += QStringLiteral("25.05.2018;08:00;Ende\r\n");
    return text;
}

} // namespace

class TestServerFaults : public QObject {
    Q_OBJECT

private slots:
    // The fault strikes when the import has stored so many of the file's
    // lines, from inside the server, as an administrator or the server's limit
    // would: at the first line, where the import asks for its next block of
    // row numbers, half-way and at the last line.
    void faultMidImportStoresNothingAndTheNextImportWorks_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("atLine");
        for (const int at : {0, 63, kLines / 2, kLines - 1}) {
            // Ending the session's own backend cuts the import's connection; this needs no
            // database setting.
            QTest::addRow("session ended by the server at line %d", at)
                << "PERFORM pg_terminate_backend(pg_backend_pid());" << "" << "Verbindung zum Datenbankserver ist abgebrochen" << at;
            // A 3 s sleep goes past the 500 ms statement_timeout set on the database.
            QTest::addRow("statement timeout at line %d", at)
                << "PERFORM pg_sleep(3);" << "statement_timeout = '500ms'" << "länger dauerte als erlaubt" << at;
        }
    }
    void faultMidImportStoresNothingAndTheNextImportWorks()
    {
        QFETCH(QString, fault);
        QFETCH(QString, setting);
        QFETCH(QString, message);
        QFETCH(int, atLine);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // The database name is the last path segment of the URI, cut before any '?'; for example,
        // "host/name?opts" gives "name".
        const QString name = db.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0);
        // ALTER DATABASE ... SET takes effect for sessions opened afterwards, so it is done before
        // dm connects.
        if (!setting.isEmpty())
            execSql(testsupport::serverAdminUri(), QStringLiteral("ALTER DATABASE \"%1\" SET %2").arg(name, setting));
        // The trigger runs before each LogData insert in the importing session and strikes once
        // the table holds atLine rows. For example, atLine 0 strikes on the first row, and 1000
        // strikes on the 1001st row.
        execSql(db, QStringLiteral(
            "CREATE FUNCTION strike() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
            " IF (SELECT count(*) FROM LogData) = %1 THEN %2 END IF; RETURN NEW; END$$;"
            "CREATE TRIGGER strike BEFORE INSERT ON LogData FOR EACH ROW EXECUTE FUNCTION strike();").arg(atLine).arg(fault));

        core::data::TDM dm;
        dm.openDatabase(db);
        const QString error = testsupport::errorOf([&] { core::import::importLogText(dm, logText(1), QStringLiteral("a.csv")); });
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("a.csv")), qPrintable(error));
        // After the fault, no transaction may remain open, nothing may be stored, and the list
        // must stay empty.
        QVERIFY(!dm.con.inTransaction());
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogHeader"), QStringLiteral("0"));
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogData"), QStringLiteral("0"));
        QCOMPARE(dm.dbHeader.recordCount(), 0);

        // The next action connects anew where the connection was lost, and stores whole.
        execSql(db, QStringLiteral("DROP TRIGGER strike ON LogData"));
        QCOMPARE(core::import::importLogText(dm, logText(1), QStringLiteral("a.csv")), core::import::ImportOutcome::Stored);
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogData"), QString::number(kLines));
        QCOMPARE(dm.dbHeader.recordCount(), 1);
        QCOMPARE(dm.dbData.recordCount(), kLines);
    }

    // Whatever the server says, the message says what the user was doing and
    // which log; the server's own words stand apart after "Details:", and
    // neither part shows the rows a COPY sent. The faults: the session ended
    // by the server, a failure of the server whose words name the inner
    // table, a check that every row of the lines fails.
    void messagesNameTheActionAndKeepTheServersWordsApart_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("start");
        // Template: %1 is the event and %2 the table; the trigger ends the session on the first
        // matching row.
        const QString terminate = QStringLiteral(
            "CREATE FUNCTION strike() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
            " PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END$$;"
            "CREATE TRIGGER strike BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION strike();");
        // Raises an internal error whose text names the inner table; that text may appear only
        // after "Details:".
        const QString failing = QStringLiteral(
            "CREATE FUNCTION strike() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
            " RAISE EXCEPTION USING ERRCODE = 'XX001', MESSAGE = 'could not read block 7 of relation \"logheader\"'; END$$;"
            "CREATE TRIGGER strike BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION strike();");
        // The opening each action's message must start with, naming the log where there is one.
        const QString imported = QStringLiteral("Die Aufzeichnung „a.csv“ wurde nicht vollständig gespeichert: ");
        const QString deleted = QStringLiteral("Die Aufzeichnung „Baustelle“ wurde nicht gelöscht: ");
        QTest::newRow("import, session ended") << "import" << terminate.arg("INSERT", "LogData") << imported;
        QTest::newRow("import, the server fails naming its table") << "import" << failing.arg("INSERT", "LogHeader") << imported;
        // length() is never below zero, so any row with a non-null record_id fails the check.
        QTest::newRow("import, every line fails a check")
            << "import" << "ALTER TABLE LogData ADD CONSTRAINT nie CHECK (length(record_id) < 0)" << imported;
        QTest::newRow("delete, session ended") << "delete" << terminate.arg("DELETE", "LogHeader") << deleted;
        QTest::newRow("delete, the server fails naming its table") << "delete" << failing.arg("DELETE", "LogData") << deleted;
        // A failed save names no log, only what happened.
        QTest::newRow("save, session ended") << "save" << terminate.arg("UPDATE", "LogHeader")
                                             << "Die Verbindung zum Datenbankserver ist abgebrochen. ";
        QTest::newRow("save, the server fails naming its table") << "save" << failing.arg("UPDATE", "LogHeader")
                                                 << "Der Datenbankserver hat die Anweisung abgelehnt.";
    }
    void messagesNameTheActionAndKeepTheServersWordsApart()
    {
        QFETCH(QString, action);
        QFETCH(QString, setUp);
        QFETCH(QString, start);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        // Delete and save need a stored log; c.csv is imported before any fault is set up.
        if (action != QLatin1String("import"))
            QCOMPARE(core::import::importLogText(dm, logText(3), QStringLiteral("c.csv")), core::import::ImportOutcome::Stored);
        // The fault is installed only after the setup import, so it strikes the action under test.
        execSql(db, setUp);

        const QString message = testsupport::errorOf([&] {
            if (action == QLatin1String("import")) {
                core::import::importLogText(dm, logText(1), QStringLiteral("a.csv"));
            } else if (action == QLatin1String("delete")) {
                dm.deleteCurrentLog(QStringLiteral("„Baustelle“"));
            } else {
                dm.dbHeader.edit();
                dm.dbHeader.setValue(QStringLiteral("site_name"), QStringLiteral("Neu"));
                dm.dbHeader.post();
            }
        });
        QVERIFY2(message.startsWith(start), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("\n\nDetails: ")), qPrintable(message));
        // The part before "Details:" is the program's own wording.
        const QString head = message.section(QStringLiteral("\n\nDetails: "), 0, 0);
        // The head must not show server severity words or table names, in any case.
        for (const char *inner : {"FATAL", "ERROR", "terminating", "relation", "logheader", "LogHeader", "logdata", "LogData"})
            QVERIFY2(!head.contains(QLatin1String(inner), Qt::CaseInsensitive), qPrintable(message));
        // Neither part may echo the rows a COPY sent; "SN1" would be the start of a.csv's text.
        for (const char *copyLine : {"COPY", "CONTEXT", "line 1", "Failing row", "SN1"})
            QVERIFY2(!message.contains(QLatin1String(copyLine)), qPrintable(message));
        QVERIFY(!dm.con.inTransaction());
    }

    // A delete that the server ends half-way keeps the log whole: its lines and its header.
    void deleteEndedByTheServerKeepsTheLog()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        // Stores b.csv whole, 2000 lines.
        QCOMPARE(core::import::importLogText(dm, logText(2), QStringLiteral("b.csv")), core::import::ImportOutcome::Stored);
        // The session ends when the header row is about to be deleted.
        execSql(db, QStringLiteral(
            "CREATE FUNCTION strike() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN"
            " PERFORM pg_terminate_backend(pg_backend_pid()); RETURN OLD; END$$;"
            "CREATE TRIGGER strike BEFORE DELETE ON LogHeader FOR EACH ROW EXECUTE FUNCTION strike();"));
        const QString error = testsupport::errorOf([&] { dm.deleteCurrentLog(); });
        QVERIFY2(error.contains(QStringLiteral("Verbindung zum Datenbankserver ist abgebrochen")), qPrintable(error));
        QVERIFY(!dm.con.inTransaction());
        // All 2000 lines remain: whatever part of the delete ran before the session ended did not
        // stay.
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogData"), QString::number(kLines));
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogHeader"), QStringLiteral("1"));

        execSql(db, QStringLiteral("DROP TRIGGER strike ON LogHeader"));
        // Reloads the header list before the delete is repeated with the trigger gone.
        dm.dbHeader.refresh();
        dm.deleteCurrentLog();
        // The repeated delete removes the lines along with the header.
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogData"), QStringLiteral("0"));
        QCOMPARE(dm.dbHeader.recordCount(), 0);
    }
};

TARV_TEST_GUILESS_MAIN(TestServerFaults)
#include "test_server_faults.moc"
