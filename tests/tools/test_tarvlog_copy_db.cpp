// tarvlog copy-db, run as a separate process: what it prints, its exit codes, a failure that leaves no half log.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QTest>

using testsupport::querySingle;
using testsupport::runTarvlog;

namespace {

// A line of the report: copied, taken over and alike; nothing changed in the target alone.
QString counts(const char *what, int copied, int updated, int alike)
{
    // The chained arg calls fill %1 to %4 in turn, so counts("Aufzeichnungen", 1, 0, 0) gives
    // "Aufzeichnungen: 1 kopiert, 0 übernommen (in der Quelle geändert), 0 gleich, 0 im Ziel
    // geändert (bleibt)".
    return QStringLiteral("%1: %2 kopiert, %3 übernommen (in der Quelle geändert), %4 gleich, 0 im Ziel geändert (bleibt)")
        .arg(QString::fromUtf8(what)).arg(copied).arg(updated).arg(alike);
}

// What the logs both hold keep beside their headers.
const char *const logTables = "Beilagen der Aufzeichnungen (Programmkopie, Originaldatei, ausgegebene Protokolle, CM-Messungen, Bemerkungen, "
                              "Gerätedaten)";

// The heading printed after the four count lines; each conflicting log, or a table of it, follows
// on a line indented by two spaces.
const QString conflicts = QStringLiteral("Konflikte (auf beiden Seiten seit der letzten Kopie geändert, auf beiden belassen):");

} // namespace

// Each test function, and each data row, starts from a fresh source and target built by init in
// the temporary folder the object keeps for its whole life.
class TestTarvlogCopyDb : public QObject {
    Q_OBJECT

private:
    // Both databases lie here, and failuresAreReported resolves its bare ".db" names against this
    // folder.
    QTemporaryDir m_dir;
    QString m_from;
    QString m_to;

private slots:
    // QTest calls this before every test function and before each data row, so no test sees
    // another's copies.
    void init()
    {
        // Old files go first so makeDatabase starts both databases empty of an earlier run's rows.
        for (const char *name : {"from.db", "to.db"})
            QFile::remove(m_dir.filePath(QString::fromUtf8(name)));
        m_from = testsupport::makeDatabase(m_dir, QStringLiteral("from.db"));
        m_to = testsupport::makeDatabase(m_dir, QStringLiteral("to.db"));
        // The source holds log a with one line, log b with two, and one heating program; d3 is the
        // line the trigger in failuresAreReported refuses.
        testsupport::LogDatabaseBuilder(m_from)
            .log("a", "Eins", 0)
            .log("b", "Zwei", 1)
            .line("d1", "a", {{"message", "x"}})
            .line("d2", "b", {{"message", "y"}})
            .line("d3", "b", {{"message", "z"}})
            .program("p1", "Eins", 3, QVariant(), QVariant(), QVariant());
        // This one changed setting makes the first copy report Firmendaten as 1 übernommen and 3
        // gleich; after it, all 4 are alike.
        testsupport::execSql(m_from, QStringLiteral("UPDATE Settings SET settings_value='Heizung GmbH' WHERE setting_id='company.name';"));
    }

    // The log a both hold: its register goes over, its CM readings differ.
    void reportsWhatItCopiedAndSkipped()
    {
        // The target gets a log a of its own with another name, so a differs on both sides; only b
        // and its lines d2 and d3 arrive.
        testsupport::LogDatabaseBuilder(m_to).log("a", "Ziel", QVariant());
        testsupport::execSql(m_from, QStringLiteral(
            "INSERT INTO ProtocolIssues (issue_id, site_id, issue_kind, issue_number, sha256) VALUES ('i1','a','Protokoll',1,'aa');"
            "INSERT INTO CmReadings (reading_id, site_id, reading_order, measuring_point, cm_percent) VALUES ('r1','a',1,'Bad','1,6');"));
        testsupport::execSql(m_to, QStringLiteral(
            "INSERT INTO CmReadings (reading_id, site_id, reading_order, measuring_point, cm_percent) VALUES ('r2','a',1,'Bad','2,1');"));
        // A conflict is not a failure: the run ends with code 0 and nothing on stderr.
        testsupport::ToolRun run = runTarvlog({"copy-db", m_from, m_to});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        // The target's log a differs, and no copy between the two has been made: a conflict, left as it is.
        const QStringList conflicting{conflicts, "  Aufzeichnung „Eins“ (a)", "  Aufzeichnung „Eins“ (a): CM-Messungen"};
        // The lines come in this order: logs, programs, company data, the logs' attachments, then
        // the conflicts.
        QCOMPARE(run.lines, QStringList({counts("Aufzeichnungen", 1, 0, 0), counts("Aufheizprogramme", 1, 0, 0),
                                         counts("Firmendaten", 0, 1, 3), counts(logTables, 1, 0, 0)}) + conflicting);
        // d1 belongs to the conflicting log a and stays behind; group_concat joins the ids of the
        // copied lines with commas.
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT group_concat(record_id) FROM LogData")), QStringLiteral("d2,d3"));
        // The protocol issue i1 of log a is copied although the log itself is left in conflict,
        // which the single "kopiert" of the attachments line counts.
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT group_concat(issue_id) FROM ProtocolIssues")), QStringLiteral("i1"));
        // With a single row, group_concat returns that row's value: "2,1" is the target's own
        // reading r2, with its decimal comma, and the source's "1,6" did not replace it.
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT group_concat(cm_percent) FROM CmReadings")), QStringLiteral("2,1"));

        // A second copy finds everything alike (one log, one program, four settings, one
        // attachment set), yet reports the same conflict, as both sides still differ.
        run = runTarvlog({"copy-db", m_from, m_to});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.lines, QStringList({counts("Aufzeichnungen", 0, 0, 1), counts("Aufheizprogramme", 0, 0, 1),
                                         counts("Firmendaten", 0, 0, 4), counts(logTables, 0, 0, 1)}) + conflicting);
    }

    // A failure names its cause with exit code 1; what was copied before it is still reported.
    void failuresAreReported_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QStringList>("out");
        // A missing second database is a usage error: exit code 2, the usage line on stderr,
        // nothing on stdout.
        QTest::newRow("one database only") << QStringList{"copy-db", "from.db"} << 2 << "Aufruf: tarvlog copy-db VON NACH" << QStringList();
        // The test fills "%1" with the missing file's full path in native separators.
        QTest::newRow("no source file") << QStringList{"copy-db", "fehlt.db", "to.db"} << 1
            << "Die Datenbankdatei „%1“ gibt es nicht." << QStringList();
        // Log a is copied; b fails on its line d3 with the trigger's message "voll", and the
        // counts printed show only what was done before the failure.
        QTest::newRow("second log refused") << QStringList{"copy-db", "from.db", "to.db"} << 1
            << "Die Aufzeichnung b wurde nicht kopiert: voll"
            << QStringList{counts("Aufzeichnungen", 1, 0, 0), counts("Aufheizprogramme", 0, 0, 0), counts("Firmendaten", 0, 0, 0),
                   counts(logTables, 0, 0, 0)};
    }

    void failuresAreReported()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        QFETCH(QStringList, out);
        // The trigger aborts only the insert of d3, b's second line, so b's header and d2 must
        // vanish with it.
        testsupport::execSql(m_to, QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON LogData WHEN NEW.record_id='d3' "
                                                  "BEGIN SELECT RAISE(ABORT, 'voll'); END;"));
        // Only arguments ending in ".db" become paths in m_dir; "copy-db" is left as it is.
        for (QString &arg : args) {
            if (arg.endsWith(QLatin1String(".db")))
                arg = m_dir.filePath(arg);
        }
        const testsupport::ToolRun run = runTarvlog(args);
        QCOMPARE(run.code, code);
        // Only the row whose message holds "%1" gets the path filled in; the others are compared
        // as written.
        QCOMPARE(run.err, err.contains(QLatin1String("%1")) ? err.arg(QDir::toNativeSeparators(args.at(1))) : err);
        QCOMPARE(run.lines, out);
        // In every row the target ends without any part of log b: neither header nor lines.
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_id='b'")), QStringLiteral("0"));
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM LogData WHERE site_id='b'")), QStringLiteral("0"));
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogCopyDb)
#include "test_tarvlog_copy_db.moc"
