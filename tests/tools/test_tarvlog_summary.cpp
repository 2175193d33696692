// tarvlog show --summary: the figures of a stored log, with German labels, run as a separate process.
#include "core/schema/schema.h"
#include "tests/support/log_fixture.h"
#include "tests/support/test_main.h"

#include <QTest>

// Each row stores a log, and a program row when one is named, runs tarvlog as its own process and
// needs every expected line somewhere in its output. The order of the lines and any extra lines
// are not checked.
class TestTarvlogSummary : public QObject {
    Q_OBJECT
private slots:
    void printsTheFigures_data()
    {
        QTest::addColumn<QStringList>("log");
        // Empty in rows that name no program. The log header then gets no program_name and no
        // programs row is stored.
        QTest::addColumn<QString>("program");   // the log's heat-up program, stored with 14 days
        QTest::addColumn<QStringList>("expectedLines");

        // Traced: the run lasts 22:00 to 01:30 the next day, so 3 h 30 min. Readings come hourly,
        // and boiler values 19, 20 and 24 give a mean of 21,0. Against set 20, 25 and 25, only 19
        // and 24 are within ±3. That gives 1 h plus 1 h 30 min, so 2 h 30 min of 3 h 30 min, or
        // 71,4 %. The set value goes to 25 at 23:00 and is reached at 00:00. The per-day rows show
        // 1,0 and 1,5, matching those in-band hours.
        QTest::newRow("two days with a set change and a message")
            << QStringList{"||Start|2024-03-05|22:00:00", "20|19||2024-03-05|22:00:00", "25|20||2024-03-05|23:00:00",
                           "||Störung: Fühler|2024-03-06|00:00:00", "25|24||2024-03-06|00:00:00", "||Ende|2024-03-06|01:30:00"}
            << QString()
            << QStringList{"Start: 05.03.2024 22:00:00", "Ende: 06.03.2024 01:30:00", "Dauer: 3 Std. 30 Min.",
                           "Programm und Lauf: Lauf: 3 Std. 30 Min.", "Letzte Meldung: Ende", "Übliches Intervall: 1 Std. 0 Min.",
                           "Unterbrechungen: keine; Pausen bis 3 Std. 0 Min. nicht erkennbar", "Zeilen: 6", "Meldungen mit Start und Ende: 3",
                           "Meldungen während des Laufs: 1", "Solltemperatur: 20–25 °C",
                           "Kesseltemperatur: min 19 °C, Mittel 21,0 °C, max 24 °C",
                           "Kessel im Band ±3 °C: 71,4 % der erfassten Zeit (2 Std. 30 Min. von 3 Std. 30 Min.); "
                           "Werte zwischen den Messungen nicht aufgezeichnet",
                           "Längste Zeit außerhalb: keine", "Übergänge nach Sollwertwechsel: 1, längster 1 Std. 0 Min.",
                           "05.03.2024 23:00:00, 20 → 25 °C: erreicht nach 1 Std. 0 Min.",
                           "05.03.2024 22:00:00\t1 Std. 0 Min.\t20\t19 / 19,0 / 19",
                           "05.03.2024 23:00:00\t2 Std. 30 Min.\t25\t20 / 22,0 / 24",
                           "4\t06.03.2024\t00:00:00\tStörung: Fühler",
                           "05.03.2024\t20–25\t19 / 19,5 / 20\t1,0\t22:00:00 Start",
                           "06.03.2024\t25\t24 / 24,0 / 24\t1,5\t00:00:00 Störung: Fühler; 01:30:00 Ende"};

        // Read every 3 hours for 4 days 9 hours, always in the band: every hour
        // counts. The program the log names gives its days; a pause of 12 hours is an interruption.
        QStringList everyThreeHours{"||Programm gestartet|2024-03-05|06:00:00"};
        // 36 readings, i = 0 to 35, three hours apart. The last comes 105 hours after 06:00 on
        // 05.03, at 15:00 on 09.03, which is the 4 days 9 hours of the duration.
        for (int i = 0; i <= 35; ++i) {
            const QDateTime at = QDateTime(QDate(2024, 3, 5), QTime(6, 0)).addSecs(3 * 3600 * i);
            everyThreeHours << QStringLiteral("45|44||%1|%2").arg(at.date().toString(Qt::ISODate), at.time().toString("HH:mm:ss"));
        }
        // Copied before the abort message is added, so this row gets its own end message further
        // down.
        QStringList interrupted = everyThreeHours;
        everyThreeHours << "||Abbruch durch Bediener|2024-03-09|15:00:00";
        QTest::newRow("read every three hours")
            << everyThreeHours
            << QStringLiteral("Belegreif 14")
            << QStringList{"Dauer: 4 Tage 9 Std.", "Programm und Lauf: Programm: 14 Tage; Lauf: 4 Tage 9 Std.",
                           "Letzte Meldung: Abbruch durch Bediener", "Übliches Intervall: 3 Std. 0 Min.",
                           "Kessel im Band ±3 °C: 100,0 % der erfassten Zeit (4 Tage 9 Std. von 4 Tage 9 Std.); "
                           "Werte zwischen den Messungen nicht aufgezeichnet",
                           "Unterbrechungen: keine; Pausen bis 9 Std. 0 Min. nicht erkennbar",
                           "Längste Zeit außerhalb: keine",
                           "06.03.2024\t45\t44 / 44,0 / 44\t24,0\t", "07.03.2024\t45\t44 / 44,0 / 44\t24,0\t"};
        // Index 0 is the start message and reading i sits at index i + 1. Removing index 10 three
        // times drops the 09:00, 12:00 and 15:00 readings of 06.03. That leaves a gap from 06:00
        // to 18:00: 12 hours, longer than the 9 hours (three usual intervals) below which pauses
        // go unseen.
        interrupted.removeAt(10);
        interrupted.removeAt(10);
        interrupted.removeAt(10);
        interrupted << "||Programm beendet|2024-03-09|15:00:00";
        // The gap leaves 4 days 9 hours minus 12 hours, or 3 days 21 hours, of recorded time. On
        // 06.03 only 12 of 24 hours are in the band.
        QTest::newRow("an interruption of 12 hours")
            << interrupted << QString()
            << QStringList{"Unterbrechungen: 1, zusammen 12 Std. 0 Min.; Pausen bis 9 Std. 0 Min. nicht erkennbar",
                           "Kessel im Band ±3 °C: 100,0 % der erfassten Zeit (3 Tage 21 Std. von 3 Tage 21 Std.); "
                           "Werte zwischen den Messungen nicht aufgezeichnet",
                           "06.03.2024 06:00:00 – 18:00:00, 12 Std. 0 Min.",
                           "06.03.2024\t45\t44 / 44,0 / 44\t12,0\tUnterbrechung 06.03.2024 06:00:00 – 18:00:00, 12 Std. 0 Min."};

        // With no lines, each figure keeps its label and prints an empty value; the counts print
        // 0.
        QTest::newRow("a log without lines prints empty figures")
            << QStringList{} << QString()
            << QStringList{"Start: ", "Dauer: ", "Zeilen: 0", "Meldungen mit Start und Ende: 0", "Solltemperatur: ",
                           "Längste Zeit außerhalb: ", "Unterbrechungen: "};
    }

    void printsTheFigures()
    {
        QFETCH(QStringList, log);
        QFETCH(QString, program);
        QFETCH(QStringList, expectedLines);
        QTemporaryDir dir;
        testsupport::Fields header;
        // The header names the program only when the row has one.
        if (!program.isEmpty())
            header = {{"program_name", program}};
        const QString db = detailsfixture::makeLogDatabase(dir, log, header);
        if (!program.isEmpty()) {
            // The program is stored under the same name as the header's program_name with 14 days,
            // which the summary shows as "Programm: 14 Tage".
            testsupport::LogDatabaseBuilder(db).row(core::schema::programs(),
                                                    {{"program_id", "p1"}, {"program_name", program}, {"days", 14}});
        }

        const testsupport::ToolRun run = testsupport::runTarvlog({"show", "h1", "--summary", "--db", db});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        // Split on LF only, so each expected line must match a whole printed line exactly.
        const QStringList printed = run.out.split('\n');
        for (const QString &line : expectedLines)
            QVERIFY2(printed.contains(line), qPrintable(QStringLiteral("missing: %1\n%2").arg(line, run.out)));
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogSummary)
#include "test_tarvlog_summary.moc"
