// tarvlog list --search/--from/--to/--serial: the search rule over the stored logs, as the main window's search field applies it.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include "core/logs/log_search.h"

#include <QTest>

using testsupport::runTarvlog;

// Runs tarvlog list against five logs stored once for the whole object. It also calls
// germanDateRange directly to check the date forms the period options accept.
class TestTarvlogSearch : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void initTestCase()
    {
        // Log a has a two-line address in capitals. Log c has percent and underscore in its name
        // and no end date. Log d has only a name. Log e has a backslash in its name and capitals
        // beyond Latin-1 in its texts.
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .log("a", "Lindenweg Neubau", 0,
                        {{"boiler_serial", "T-1001"}, {"program_name", "CT-Estrich"}, {"reference", "Auftrag 4711"},
                         {"site_address", "Lindenweg 5\nMÜNCHEN"}, {"created_by", "Huber"},
                         {"start_date", QDate(2026, 3, 12)}, {"end_date", QDate(2026, 4, 2)}})
                   .log("b", "Schule", 1,
                        {{"boiler_serial", "T-1002"}, {"program_name", "Anhydrit"}, {"created_by", "Maier"},
                         {"start_date", QDate(2025, 11, 3)}, {"end_date", QDate(2025, 11, 20)}})
                   .log("c", "Halle 50%_rabatt", 0,
                        {{"boiler_serial", "T-1001"}, {"program_name", "Belegreif"}, {"start_date", QDate(2025, 3, 1)}})
                   .log("d", "Ohne Daten", QVariant())
                   .log("e", "Ecke\\Straße", QVariant(), {{"site_address", "ÄUSSERE Gasse"}, {"reference", "ŁÓDŹ 7"}})
                   .path();
    }

    void findsTheLogsThatMatch_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("name, any case") << QStringList{"--search", "lindenWEG"} << QStringList{"a"};
        QTest::newRow("address") << QStringList{"--search", "münchen"} << QStringList{"a"};
        QTest::newRow("reference") << QStringList{"--search", "4711"} << QStringList{"a"};
        QTest::newRow("serial") << QStringList{"--search", "t-1001"} << QStringList{"a", "c"};
        QTest::newRow("program") << QStringList{"--search", "anhy"} << QStringList{"b"};
        QTest::newRow("author") << QStringList{"--search", "maier"} << QStringList{"b"};
        QTest::newRow("every word") << QStringList{"--search", "T-1001 lindenweg"} << QStringList{"a"};
        QTest::newRow("typed in capitals") << QStringList{"--search", "MÜNCHEN"} << QStringList{"a"};
        QTest::newRow("capitals after other letters") << QStringList{"--search", "äussere gasse"} << QStringList{"e"};
        QTest::newRow("capitals beyond Latin-1") << QStringList{"--search", "łódź"} << QStringList{"e"};
        QTest::newRow("a field after empty ones") << QStringList{"--search", "ohne"} << QStringList{"d"};
        QTest::newRow("a backslash is a letter") << QStringList{"--search", "e\\s"} << QStringList{"e"};
        // The two words are run together here. No log matches, because a word is not matched
        // across the end of one field and the start of the next.
        QTest::newRow("a word lies within one field") << QStringList{"--search", "münchent-1001"} << QStringList{};
        QTest::newRow("a day of the run's start") << QStringList{"--search", "12.03.2026"} << QStringList{"a"};
        // The short form 2.4.2026 matches a's end date of 02.04.2026.
        QTest::newRow("a day of the run's end") << QStringList{"--search", "2.4.2026"} << QStringList{"a"};
        QTest::newRow("a month") << QStringList{"--search", "03.2025"} << QStringList{"c"};
        // A year matches b's run in November 2025 and c's start in March 2025.
        QTest::newRow("a year") << QStringList{"--search", "2025"} << QStringList{"b", "c"};
        QTest::newRow("wildcards are letters") << QStringList{"--search", "50%_"} << QStringList{"c"};
        QTest::newRow("a percent sign is a letter") << QStringList{"--search", "%"} << QStringList{"c"};
        // A lone quote matches nothing and is no error, since the test checks for exit code 0.
        QTest::newRow("quote") << QStringList{"--search", "'"} << QStringList{};
        QTest::newRow("period") << QStringList{"--from", "01.2026", "--to", "2026"} << QStringList{"a"};
        // Run b ends after 15.11.2025, and run a starts on the period's last day. Both bounds
        // count.
        QTest::newRow("period touched by the run") << QStringList{"--from", "15.11.2025", "--to", "12.03.2026"}
                                                   << QStringList{"b", "a"};
        // Log c has no end date, yet a period covering only its start day finds it.
        QTest::newRow("run without end") << QStringList{"--from", "01.03.2025", "--to", "01.03.2025"} << QStringList{"c"};
        QTest::newRow("unit") << QStringList{"--serial", "T-1001"} << QStringList{"a", "c"};
        // --serial compares the whole serial, so a prefix finds nothing.
        QTest::newRow("unit exactly") << QStringList{"--serial", "T-100"} << QStringList{};
        QTest::newRow("unit and tab") << QStringList{"--serial", "T-1001", "--tab", "new", "--search", "halle"}
                                      << QStringList{"c"};
        // Of the logs matching t- (a, b and c), only b is listed in the protocols tab.
        QTest::newRow("tab") << QStringList{"--tab", "protocols", "--search", "t-"} << QStringList{"b"};
    }

    void findsTheLogsThatMatch()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, ids);
        // The options of the row are added after the database option.
        const testsupport::ToolRun run = runTarvlog(QStringList{"list", "--db", m_db} + options);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        QStringList got;
        // The id is the first tab-separated field of each listed line. Both lists are sorted, so
        // the order of output is not checked.
        for (const QString &line : run.lines)
            got << line.section('\t', 0, 0);
        std::sort(got.begin(), got.end());
        std::sort(ids.begin(), ids.end());
        QCOMPARE(got, ids);
    }

    void aPeriodThatIsNoDateIsRefused()
    {
        // There is no day 32, so the period is refused with exit code 1 and the text is quoted
        // back in the error.
        const testsupport::ToolRun run = runTarvlog({"list", "--db", m_db, "--from", "32.01.2026"});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("„32.01.2026“")), qPrintable(run.err));
    }

    void germanDateForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("day") << "12.03.2026" << QDate(2026, 3, 12) << QDate(2026, 3, 12);
        QTest::newRow("short day") << "1.2.2024" << QDate(2024, 2, 1) << QDate(2024, 2, 1);
        // A month gives its first and last day; February 2024 ends on the 29th.
        QTest::newRow("leap month") << "02.2024" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("year") << "2026" << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        // An invalid first date means the text must give no range at all.
        QTest::newRow("no day 30.02") << "30.02.2026" << QDate() << QDate();
        QTest::newRow("no month 13") << "13.2026" << QDate() << QDate();
        // Two-digit years are not accepted.
        QTest::newRow("two-digit year") << "12.03.26" << QDate() << QDate();
        QTest::newRow("text") << "Lindenweg" << QDate() << QDate();
    }

    void germanDateForms()
    {
        QFETCH(QString, text);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // The result is an optional first and last day; both are compared only when a range was
        // found.
        const auto range = core::logs::germanDateRange(text);
        QCOMPARE(range.has_value(), first.isValid());
        if (range) {
            QCOMPARE(range->first, first);
            QCOMPARE(range->last, last);
        }
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogSearch)
#include "test_tarvlog_search.moc"
