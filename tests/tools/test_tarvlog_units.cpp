// tarvlog units: one line per unit with its runs, days, run hours and messages, the figures made once for logs stored before them.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include "core/db/create_database.h"

#include <QTest>

using testsupport::runTarvlog;

class TestTarvlogUnits : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase()
    {
        // Stored through the table objects alone, as logs stored before the
        // figures were kept: tarvlog makes their figures first.
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .log("a", "Alpha", 1, {{"boiler_serial", "T-1"}, {"start_date", QDate(2026, 3, 1)}})
                   .lines("a", {"||Start|2026-03-01|08:00:00", "20|18||2026-03-01|08:30:00", "||Störung 12|2026-03-01|09:00:00",
                                "22|21||2026-03-01|09:30:00", "22|21||2026-03-02|00:00:00", "22|22||2026-03-02|00:30:00",
                                "||Ende|2026-03-02|01:00:00"}, "a")
                   .log("b", "Beta", 0, {{"boiler_serial", "T-1"}, {"start_date", QDate(2026, 4, 10)}})
                   .lines("b", {"||Start|2026-04-10|08:00:00", "20|19||2026-04-10|08:30:00", "||Ende|2026-04-10|09:00:00"}, "b")
                   .log("c", "Gamma", 0, {{"boiler_serial", "T-2"}, {"start_date", QDate(2025, 1, 1)}})
                   .log("d", "Ohne Gerät", 0)
                   .path();
    }

    void oneLinePerUnit()
    {
        const testsupport::ToolRun run = runTarvlog({"units", "--db", m_db});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Gerätedaten von 4 Aufzeichnungen ergänzt")), qPrintable(run.err));
        QCOMPARE(run.lines.size(), 3);
        QCOMPARE(run.lines.at(0).section('\t', 0, 4),
                 QStringLiteral("Seriennummer\tEinsätze\tEinsatztage\tBetriebsstunden\tMeldungen"));
        const QStringList t1 = run.lines.at(1).split('\t');
        QCOMPARE(t1.value(0), QStringLiteral("T-1"));
        QCOMPARE(t1.value(1), QStringLiteral("2"));   // runs
        QCOMPARE(t1.value(2), QStringLiteral("3"));   // two days of Alpha, one of Beta
        QCOMPARE(t1.value(4), QStringLiteral("1"));   // "Störung 12"; start and end are no faults
        QCOMPARE(t1.value(5), QStringLiteral("01.03.2026"));
        QCOMPARE(t1.value(6), QStringLiteral("10.04.2026"));
        QCOMPARE(t1.value(7), QStringLiteral("Beta"));
        QVERIFY2(t1.value(3).contains(QLatin1Char(',')), qPrintable(t1.value(3)));
        QCOMPARE(run.lines.at(2), QStringLiteral("T-2\t1\t0\t0,0\t0\t01.01.2025\t01.01.2025\tGamma"));

        // Made once: the second run finds every log's figures.
        const testsupport::ToolRun again = runTarvlog({"units", "--db", m_db});
        QCOMPARE(again.err, QString());
        QCOMPARE(again.lines, run.lines);
    }

    void theFiguresGoAlongWithCopiedLogs()
    {
        QVERIFY(runTarvlog({"units", "--db", m_db}).code == 0);
        const QString target = m_dir.filePath(QStringLiteral("Kopie.db"));
        QCOMPARE(runTarvlog({"create-db", target}).code, 0);
        QCOMPARE(runTarvlog({"copy-db", m_db, target}).code, 0);
        QCOMPARE(testsupport::querySingle(target, QStringLiteral("SELECT count(*) FROM RunFigures")), QStringLiteral("4"));
        QCOMPARE(testsupport::querySingle(target, QStringLiteral("SELECT fault_messages FROM RunFigures WHERE site_id = 'a'")),
                 QStringLiteral("1"));
    }

    void anOlderFileGetsTheTable()
    {
        const QString older = m_dir.filePath(QStringLiteral("Alt.db"));
        // A file as the program made it before the figures were kept.
        core::db::createDatabase(older);
        testsupport::execSql(older, QStringLiteral("DROP TABLE RunFigures"));
        QCOMPARE(testsupport::querySingle(older, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'RunFigures'")),
                 QStringLiteral("0"));
        const testsupport::ToolRun run = runTarvlog({"units", "--db", older});
        QCOMPARE(run.code, 0);
        QCOMPARE(testsupport::querySingle(older, QStringLiteral("SELECT count(*) FROM RunFigures")), QStringLiteral("0"));
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogUnits)
#include "test_tarvlog_units.moc"
