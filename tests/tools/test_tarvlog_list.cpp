// tarvlog list and --version, run as a separate process.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QTest>

using testsupport::runTarvlog;

// Three logs share one database: a with status 0 and an end date, b with status 1, c with no
// status and no dates.
class TestTarvlogList : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase()
    {
        // The third argument is the status that the tabs filter on; c's null status puts it in no
        // tab but "all".
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .log("a", "Neu", 0,
                        {{"boiler_serial", "S1"}, {"program_name", "P1"}, {"start_date", QDate(2018, 5, 24)},
                         {"end_date", QDate(2018, 5, 30)}})
                   .log("b", "Protokoll", 1, {{"boiler_serial", "S2"}, {"program_name", "P2"}, {"start_date", QDate(2019, 1, 2)}})
                   .log("c", "Ohne", QVariant(), {{"boiler_serial", "S3"}, {"program_name", "P3"}})
                   .path();
    }

    void listsTheLogsOfATab_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("ids");
        // "all" lists every log in site_id order; "new" only status 0, "protocols" only status 1.
        QTest::newRow("all") << "all" << QStringList{"a", "b", "c"};
        QTest::newRow("new") << "new" << QStringList{"a"};
        QTest::newRow("protocols") << "protocols" << QStringList{"b"};
    }

    void listsTheLogsOfATab()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, ids);
        const testsupport::ToolRun run = runTarvlog({"list", "--db", m_db, "--tab", tab});
        QCOMPARE(run.code, 0);
        QStringList got;
        // The first tab-separated field of each line is the site_id.
        for (const QString &line : run.lines)
            got << line.section('\t', 0, 0);
        QCOMPARE(got, ids);
    }

    void aLineHoldsTheListColumnsAndTheStatus()
    {
        const testsupport::ToolRun run = runTarvlog({"list", "--db", m_db, "--tab", "new"});
        // Seven fields: site_id, name, serial and program come first, the status last; the two
        // between are left unchecked.
        QCOMPARE(run.lines.value(0).split('\t').size(), 7);
        QCOMPARE(run.lines.value(0).section('\t', 0, 3), QStringLiteral("a\tNeu\tS1\tP1"));
        QCOMPARE(run.lines.value(0).section('\t', 6, 6), QStringLiteral("0"));
    }

    void badDatabasesFailClearly()
    {
        // A missing database fails with its native path in the message and must not be created by
        // the attempt.
        const QString missing = m_dir.filePath(QStringLiteral("fehlt.db"));
        testsupport::ToolRun run = runTarvlog({"list", "--db", missing});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains(QDir::toNativeSeparators(missing)));
        QVERIFY(!QFile::exists(missing));

        const QString wrong = m_dir.filePath(QStringLiteral("falsch.db"));
        // This Settings table lacks the setting_id column, and the error names it.
        testsupport::execSql(wrong, QStringLiteral("CREATE TABLE Settings (x INTEGER);"));
        run = runTarvlog({"list", "--db", wrong});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains(QStringLiteral("setting_id")));
    }

    void version()
    {
        // --version needs no database.
        const testsupport::ToolRun run = runTarvlog({"--version"});
        QCOMPARE(run.code, 0);
        // The build's own version, build number included: on Windows it is
        // read back from the executable's version resource.
        QCOMPARE(run.out, QStringLiteral(TARV_BUILD_VERSION));
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogList)
#include "test_tarvlog_list.moc"
