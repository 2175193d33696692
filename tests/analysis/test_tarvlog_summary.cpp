// tarvlog show --summary: the figures of a stored log, with German labels, run as a separate process.
#include "tests/details/log_fixture.h"

#include <QTest>

// Runs tarvlog as a separate process on a log database built from rows, and checks its summary of
// German labelled figures. A case passes when each expected line appears somewhere in the output,
// whatever the other lines and their order. The exit code must also be 0, with nothing written to
// the error stream.
class TestTarvlogSummary : public QObject {
    Q_OBJECT
private slots:
    // Set once before any case, so the dates and decimal commas match those expected.
    void initTestCase() { testsupport::useGermanSettings(); }

    void printsTheFigures_data()
    {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("expectedLines");

        // The longest time outside the band is the hour from 23:00, when set 25 met boiler 20,
        // five degrees off the ±3 band.
        QTest::newRow("two days with a set change and a message")
            << QStringList{"||Start|2024-03-05|22:00:00", "20|19||2024-03-05|22:00:00", "25|20||2024-03-05|23:00:00",
                           "||Störung: Fühler|2024-03-06|00:00:00", "25|24||2024-03-06|00:00:00", "||Ende|2024-03-06|01:30:00"}
            << QStringList{"Start: 05.03.2024 22:00:00", "Ende: 06.03.2024 01:30:00", "Dauer: 3 Std. 30 Min.",
                           "Zeilen: 6", "Meldungen: 3", "Meldungen während des Laufs: 1", "Solltemperatur (°C): 20–25",
                           "Kesseltemperatur min / Mittel / max (°C): 19 / 21,0 / 24",
                           "Kessel im Band ±3 °C um Soll: 66,7 % (2 Std. 0 Min. von 3 Std. 0 Min.)",
                           "Längste Zeit außerhalb: 1 Std. 0 Min. ab 05.03.2024 23:00:00",
                           "05.03.2024 22:00:00\t1 Std. 0 Min.\t20\t19 / 19,0 / 19",
                           "4\t06.03.2024\t00:00:00\tStörung: Fühler",
                           "05.03.2024\t20–25\t19 / 19,5 / 20\t1,0\t22:00:00 Start",
                           "06.03.2024\t25\t24 / 24,0 / 24\t1,0\t00:00:00 Störung: Fühler; 01:30:00 Ende"};

        // An empty log must still exit with 0 and print its labels with empty values.
        QTest::newRow("a log without lines prints empty figures")
            << QStringList{}
            << QStringList{"Start: ", "Dauer: ", "Zeilen: 0", "Meldungen: 0", "Solltemperatur (°C): ",
                           "Längste Zeit außerhalb: "};
    }

    void printsTheFigures()
    {
        QFETCH(QStringList, log);
        QFETCH(QStringList, expectedLines);
        // The temporary directory holds the database file and is removed when the case ends.
        QTemporaryDir dir;
        const QString db = detailsfixture::makeLogDatabase(dir, log);

        const testsupport::ToolRun run = testsupport::runTarvlog({"show", "h1", "--summary", "--db", db});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        // Splitting on newlines means each expected line must match a whole printed line exactly.
        const QStringList printed = run.out.split('\n');
        for (const QString &line : expectedLines)
            QVERIFY2(printed.contains(line), qPrintable(QStringLiteral("missing: %1\n%2").arg(line, run.out)));
    }
};

QTEST_GUILESS_MAIN(TestTarvlogSummary)
#include "test_tarvlog_summary.moc"
