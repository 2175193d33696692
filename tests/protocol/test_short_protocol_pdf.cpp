// The short protocol as a PDF, read back with poppler: page counts, the daily rows, the cover's findings, screed details, signatures, the chart over time.
#include "core/protocol/short_protocol_report.h"
#include "tests/support/test_support.h"
#include "tests/support/poppler.h"
#include "tests/protocol/protocol_fixture.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using core::common::LogLine;

namespace {

using poppler::run;

// Asks pdfinfo for the document's details and reads the number from its "Pages:" line; returns -1
// when no such line appears, so a failed or unreadable PDF fails the count comparison instead of
// passing by accident.
int pageCount(const QString &path)
{
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s*(\\d+)$"), QRegularExpression::MultilineOption)
                           .match(run(QStringLiteral("pdfinfo"), {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

using poppler::datePrefix;
using poppler::dayRow;
using poppler::pageLines;

// A row written "dd.MM.yyyy HH:mm|set|boiler|message"; an empty part is a field without a value.
LogLine row(const QString &text)
{
    // parts.value() returns an empty string for a missing index, so a row with fewer than four
    // parts yields empty fields rather than failing; "05.03.2024 22:00|||Programm gestartet" gives
    // a message and no temperatures.
    const QStringList parts = text.split(QLatin1Char('|'));
    // An empty part becomes nullopt, so a message-only row carries neither temperature; any other
    // text goes through toInt().
    const auto number = [](const QString &p) { return p.isEmpty() ? std::nullopt : std::optional<int>(p.toInt()); };
    const QDateTime at = QDateTime::fromString(parts.value(0), QStringLiteral("dd.MM.yyyy HH:mm"));
    return LogLine{at.date(), at.time(), parts.value(3), number(parts.value(1)), number(parts.value(2))};
}

// Turns each pipe-separated text row into a LogLine with row(), keeping the order of the list.
QList<LogLine> rowsOf(const QStringList &log)
{
    QList<LogLine> rows;
    for (const QString &line : log)
        rows << row(line);
    return rows;
}

// A heat-up log as the unit writes it: a start message, one sample a minute
// for the given days (set 20 rising by 5 each day, the boiler 1 below), an end message.
QList<LogLine> runOfDays(int days)
{
    // With zero days the log is empty, with no start or end message either; pageCounts uses this
    // for its zero-day case.
    QList<LogLine> rows;
    if (days == 0)
        return rows;
    const QDateTime start(QDate(2025, 11, 3), QTime(7, 15));
    rows.append(LogLine{start.date(), start.time(), QStringLiteral("Programm gestartet"), {}, {}});
    // Samples run from minute 1 to minute days*1440-1. The set temperature steps up once per 1440
    // minutes: for days = 2, minutes 1..1439 give set 20 and boiler 19, and minutes 1440..2879
    // give set 25 and boiler 24.
    for (qint64 minute = 1; minute < days * 24 * 60; ++minute) {
        const QDateTime at = start.addSecs(60 * minute);
        const int set = 20 + 5 * int(minute / (24 * 60));
        rows.append(LogLine{at.date(), at.time(), {}, set, set - 1});
    }
    // The end message falls exactly days*24 h after the 07:15 start. That puts it on a calendar
    // day after the last sampled one, which is why pageCounts expects days + 1 daily rows.
    const QDateTime end = start.addDays(days);
    rows.append(LogLine{end.date(), end.time(), QStringLiteral("Programm beendet"), {}, {}});
    return rows;
}

// Screed details as the protocol editor stores them, in the table's field order.
QVector<QVariant> screedRecord(const QString &type, const QString &thickness, const QDate &laid, const QString &cm,
                               const QDate &cmDate)
{
    // The fixed first value fills the record's leading field; the five arguments follow in the
    // order the screed table declares them. Empty strings or dates stand for fields with nothing
    // entered.
    return {QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), type, thickness, laid, cm, cmDate};
}

// Whether the page holds the text whole: on one line, or wrapped over
// consecutive lines (read back with a space between them).
bool containsWrapped(const QStringList &lines, const QString &text)
{
    // Starting at each line, later lines are appended with one space until the joined text is at
    // least as long as the target. The match must then be exact. The test fails if the report
    // wraps inside a word and the pieces were read back without that space.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString joined = lines.at(i);
        for (qsizetype j = i + 1; joined.size() < text.size() && j < lines.size(); ++j)
            joined += QLatin1Char(' ') + lines.at(j);
        if (joined == text)
            return true;
    }
    return false;
}

// What the protocol editor and the company's settings add to a log.
struct Additions {
    // Notes from the protocol editor: CM readings, a free remark, and events with a cause and a
    // measure. evidenceAdditions and continuedSectionRepeatsItsHeading fill them.
    core::logs::LogNotes notes;
    core::analysis::ReferenceValues references;
    // Hand-over sentence that evidenceAdditions expects above the signature fields.
    QString handover;
};

// Builds the report under test from a single header record, any number of screed records, the
// optional program length in days, the additions and an optional logo. The company and German
// regional settings are fixed, so the expected texts use German wording and decimal commas. Each
// call builds a fresh report, so layout queries and writePdf always see the same inputs.
std::unique_ptr<core::protocol::ShortProtocolReport> shortReport(const QList<LogLine> &rows,
                                                                 const QVector<QVector<QVariant>> &screed = {},
                                                                 std::optional<int> programDays = std::nullopt,
                                                                 const QVector<QVariant> &header = protocoltest::headerRecord(),
                                                                 const Additions &additions = {},
                                                                 const QImage &logo = {})
{
    using core::report::RecordsSource;
    return std::make_unique<core::protocol::ShortProtocolReport>(
        core::protocol::ShortProtocolSources{
            std::make_unique<RecordsSource>(core::schema::logHeader().fields, QVector<QVector<QVariant>>{header}),
            std::make_unique<RecordsSource>(core::schema::screedDetails().fields, screed), programDays, {}, {},
            additions.notes, additions.references, additions.handover, logo},
        core::common::LogLineList(rows), protocoltest::company(), platform::RegionalSettings::german());
}

// 14 days logged once a minute: set 25 rising by 5 each day to 45, the boiler
// one below; a power cut from 09.03.2024 10:11 to 14:47 without lines; a
// burner fault on 12.03.2024 from 02:00, the boiler falling to 20 °C, acknowledged 9 hours later.
QList<LogLine> fourteenDays(const QString &endMessage = QStringLiteral("Programm beendet"))
{
    // Ends up holding the 14-day fixture; each sample line holds both the set and the boiler
    // value.
    QList<LogLine> rows;
    const QDateTime start(QDate(2024, 3, 5), QTime(8, 0));
    const QDateTime cutFrom(QDate(2024, 3, 9), QTime(10, 11));
    const QDateTime cutUntil(QDate(2024, 3, 9), QTime(14, 47));
    const QDateTime faultFrom(QDate(2024, 3, 12), QTime(2, 0));
    const QDateTime faultUntil(QDate(2024, 3, 12), QTime(11, 0));
    rows.append(LogLine{start.date(), start.time(), QStringLiteral("Programm gestartet"), {}, {}});
    // The loop runs inclusively to minute 20160. Its last sample therefore shares its time with
    // the end message appended after the loop.
    for (qint64 minute = 0; minute <= 14 * 24 * 60; ++minute) {
        const QDateTime at = start.addSecs(60 * minute);
        // Both comparisons are strict, so the samples at 10:11 and 14:47 stay in. The gap between
        // them is 276 minutes (4 h 36 min, 16560 s), the figure heatUpProtocol checks on the cover
        // and in the chart.
        if (at > cutFrom && at < cutUntil)
            continue;
        // The fault and acknowledgement messages are appended before the sample of the same
        // minute, so each message precedes its sample in the log.
        if (at == faultFrom)
            rows.append(LogLine{at.date(), at.time(), QStringLiteral("Störung Brenner"), {}, {}});
        if (at == faultUntil)
            rows.append(LogLine{at.date(), at.time(), QStringLiteral("Störung quittiert"), {}, {}});
        // Day index 0..4 gives set 25, 30, 35, 40, 45; from the fifth day the value stays capped
        // at 45.
        const int set = std::min(45, 25 + 5 * int(minute / (24 * 60)));
        const bool fault = at >= faultFrom && at < faultUntil;
        // During the fault the boiler drops 1 °C per ten minutes from 44, with a floor of 20. At
        // 02:20 it reads 42, still within ±3 of 45. At 02:30 it reads 41 and leaves the band,
        // which is where the expected deviation starts. It reaches 20 at 06:00 and holds there
        // until 11:00.
        rows.append(LogLine{at.date(), at.time(), {}, set, fault ? std::max(20, set - 1 - int(faultFrom.secsTo(at) / 600)) : set - 1});
    }
    const QDateTime end = start.addDays(14);
    rows.append(LogLine{end.date(), end.time(), endMessage, {}, {}});
    return rows;
}

// Two days: the first with one set temperature, the second with a set change,
// a fault and the end; every sample holds for an hour or until the next row.
const QStringList knownLog{
    "05.03.2024 22:00|||Programm gestartet",
    "05.03.2024 22:00|20|18|",
    "05.03.2024 23:00|20|21|",
    "06.03.2024 00:00|25|20|",
    "06.03.2024 00:30|||Störung: Brenner",
    "06.03.2024 00:30|30|29|",
    "06.03.2024 01:30|||Programm beendet",
};

} // namespace

// Writes short protocols to PDF and checks them through poppler's command-line tools and the
// report's own layout. Each test builds its log from the helpers above.
class TestShortProtocolPdf : public QObject {
    Q_OBJECT

private:
    // All PDFs go here; tests reuse file names, so each write replaces the previous one.
    QTemporaryDir m_dir;

    QString write(const QList<LogLine> &rows, const QString &name, const QVector<QVector<QVariant>> &screed = {},
                  std::optional<int> programDays = std::nullopt)
    {
        const QString path = m_dir.filePath(name);
        // qFatal ends the whole test run, not just the current test. A failed write therefore
        // never leaves later comparisons reading a stale file.
        if (!shortReport(rows, screed, programDays)->writePdf(path))
            qFatal("writing %s stopped", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test in the class, since all of them read PDFs
        // through these tools.
        for (const char *tool : {"pdfinfo", "pdftotext", "pdffonts"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils (pdfinfo, pdftotext, pdffonts) are not installed");
        }
    }

    // One line a minute: cover, daily table sheets (24 days a sheet), chart.
    void pageCounts_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("pages");
        // The 60-day row gives 61 daily rows; at 24 rows a sheet that needs 3 table sheets, plus
        // the cover and the chart, for 5 pages. Up to 23 days fit on one sheet, giving 3 pages.
        QTest::newRow("a log without lines") << 0 << 3;
        QTest::newRow("one day") << 1 << 3;
        QTest::newRow("one week") << 7 << 3;
        QTest::newRow("60 days") << 60 << 5;
    }

    void pageCounts()
    {
        QFETCH(int, days);
        QFETCH(int, pages);
        const QList<LogLine> rows = runOfDays(days);
        const QString path = write(rows, QStringLiteral("days-%1.pdf").arg(days));
        QCOMPARE(pageCount(path), pages);
        // A day more than the log's days: the end row falls on the day after the last full one.
        int dayRows = 0;
        // Page 1 is the cover and the last page the chart, so only pages 2..pages-1 are counted as
        // table sheets.
        for (int page = 2; page < pages; ++page) {
            for (const QString &line : pageLines(path, page))
                dayRows += line.contains(datePrefix) ? 1 : 0;
        }
        QCOMPARE(dayRows, days == 0 ? 0 : days + 1);
        const QStringList last = pageLines(path, pages);
        // The chart page must show the total in its "Seite: n von n" footer, matching pdfinfo's
        // count.
        QVERIFY(last.contains(QStringLiteral("Seite: %1 von %1").arg(pages)));
    }

    void dailyRows_data()
    {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("expectedRow");
        // Each row: date, set temperature, boiler minimum, mean, maximum, hours in the band, messages.

        QTest::newRow("a day with one set temperature and the start message")
            << knownLog << "05.03.2024 20 18 19,5 21 2,0 22:00:00 Programm gestartet";
        // 00:00-00:30 outside the band, 00:30-01:30 inside.
        QTest::newRow("a day with a set change, a fault and the end")
            << knownLog << "06.03.2024 25–30 20 24,5 29 1,0 00:30:00 Störung: Brenner; 01:30:00 Programm beendet";
        // Messages alone leave the temperature and hour columns empty, so the expected row runs
        // straight from the date to the message times.
        QTest::newRow("a day with messages only leaves the figures blank")
            << QStringList{"07.03.2024 08:00|||Netzausfall", "07.03.2024 09:00|||Netz wieder da"}
            << "07.03.2024 08:00:00 Netzausfall; 09:00:00 Netz wieder da";
    }

    void dailyRows()
    {
        QFETCH(QStringList, log);
        QFETCH(QString, expectedRow);
        const QString path = write(rowsOf(log), QStringLiteral("known.pdf"));
        // Each row's day must appear on page 2, the first table sheet, because the known log spans
        // two days.
        const QStringList page = pageLines(path, 2);
        // The first space-separated token of the expected row is the date that dayRow looks up;
        // the whole read-back row must then match.
        QCOMPARE(dayRow(page, expectedRow.section(QLatin1Char(' '), 0, 0)), expectedRow);
        QVERIFY(page.contains(QStringLiteral("Tagesübersicht")));
        QVERIFY(page.contains(QStringLiteral("Seite: 2 von 3")));
    }

    // 24 calendar days fill the table's first sheet: the signature fields go to a
    // sheet of their own, without a table head above them.
    void signaturesAloneHaveNoTableHead()
    {
        // 23 days give 24 daily rows, exactly one full sheet. The signature block then opens page
        // 3.
        const QString path = write(runOfDays(23), QStringLiteral("signatures.pdf"));
        const QStringList alone = pageLines(path, 3);
        QVERIFY2(alone.contains(QStringLiteral("Heizungsbauer / Vermieter Auftraggeber Bodenleger")), qPrintable(alone.join('\n')));
        QVERIFY2(!alone.contains(QStringLiteral("Tagesübersicht")), qPrintable(alone.join('\n')));
        QVERIFY2(!alone.join('\n').contains(QStringLiteral("Meldungen und Unterbrechungen")), qPrintable(alone.join('\n')));
    }

    // A note longer than the cell holds is shortened, with the count of the
    // others after it, and never replaced by the count alone.
    void tooLongNoteIsShortened_data()
    {
        QTest::addColumn<int>("others");
        QTest::newRow("one long note") << 0;
        QTest::newRow("a long note and three others") << 3;
    }

    void tooLongNoteIsShortened()
    {
        QFETCH(int, others);
        // A single sample gives the day a row; the long note follows a minute later.
        QList<LogLine> rows{row("05.03.2024 10:00|20|20|")};
        // Twenty repetitions of the word give a 299-character message, more than the cell holds.
        rows << LogLine{QDate(2024, 3, 5), QTime(10, 1), QStringLiteral("Brennerstörung ").repeated(20).trimmed(), {}, {}};
        for (int i = 0; i < others; ++i)
            rows << LogLine{QDate(2024, 3, 5), QTime(10, 2 + i), QStringLiteral("Tür offen"), {}, {}};
        const QString day = dayRow(pageLines(write(rows, QStringLiteral("long-note.pdf")), 2), QStringLiteral("05.03.2024"));
        // The note must keep its start, at least two words, rather than being dropped for the
        // count.
        QVERIFY2(day.contains(QStringLiteral("10:01:00 Brennerstörung Brennerstörung")), qPrintable(day));
        if (others > 0)
            QVERIFY2(day.endsWith(QStringLiteral("…; … und %1 weitere").arg(others)), qPrintable(day));
        else
            QVERIFY2(day.endsWith(QChar(0x2026)), qPrintable(day));
    }

    // More notes than two lines of the cell hold: the first that fit, then how many more there are.
    void longMessagesAreCounted_data()
    {
        QTest::addColumn<int>("messages");
        QTest::newRow("eight messages") << 8;
        QTest::newRow("10,000 messages") << 10000;
    }

    void longMessagesAreCounted()
    {
        QFETCH(int, messages);
        QList<LogLine> rows{row("05.03.2024 10:00|20|20|")};
        for (int i = 0; i < messages; ++i)
            rows << LogLine{QDate(2024, 3, 5), QTime(10, 0).addSecs(i % 3600), QStringLiteral("Störung %1: Fühler prüfen").arg(i), {}, {}};
        const QString day = dayRow(pageLines(write(rows, QStringLiteral("long.pdf")), 2), QStringLiteral("05.03.2024"));
        // The count must close the row, after the notes that did fit.
        const auto more = QRegularExpression(QStringLiteral("… und (\\d+) weitere$")).match(day);
        QVERIFY2(more.hasMatch(), qPrintable(day));
        QVERIFY2(day.contains(QStringLiteral("Störung 0: Fühler prüfen")), qPrintable(day));
        // The listed ones and the count add up to all of them.
        QCOMPARE(int(day.count(QStringLiteral("Fühler prüfen"))) + more.captured(1).toInt(), messages);
    }

    void coverFindings_data()
    {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the known log")
            << knownLog
            << QStringList{"AUFHEIZPROTOKOLL", "Referenz: R-17", "Datum des Protokolls: 01.06.2018",
                           "Seriennummer des Geräts: SN123", "Erstellt durch: M. Berger", "Estrich 21 Tage",
                           "Beginn: 05.03.2024 22:00:00", "Ende: 06.03.2024 01:30:00",
                           "Programm und Lauf: Lauf: 3 Std. 30 Min.", "Letzte Meldung: Programm beendet",
                           "Meldungen während des Laufs: 1 (ohne Start- und Endmeldung)", "Solltemperatur: 20–30 °C",
                           "Kesseltemperatur: min 18 °C, Mittel 22,0 °C, max 29 °C",
                           "Kessel im Band ±3 °C: 85,7 % der erfassten Zeit (3 Std. 0 Min. von 3 Std. 30 Min.); "
                           "Werte zwischen den Messungen nicht aufgezeichnet", "Übliches Intervall: 1 Std. 0 Min.",
                           "Längste Zeit außerhalb: keine", "Unterbrechungen: keine; Pausen bis 3 Std. 0 Min. nicht erkennbar",
                           "Abweichungen: keine",
                           "Übergänge nach Sollwertwechsel: 1, längster 30 Min.",
                           "06.03.2024 00:00:00, 20 → 25 °C: nicht erreicht in 30 Min.",
                           "Seite: 1 von 3"};
        // One reading every 2½ hours for two days: the cover says how often
        // the unit wrote and that nothing was recorded between the readings.
        QTest::newRow("a sparse log") << [] {
            // 21 readings 9000 s apart span 50 hours from the start. That matches the expected "2
            // Tage 2 Std." of logged time and a usual interval of 2 h 30 min.
            QStringList log{"05.03.2024 08:00|||Programm gestartet"};
            for (int i = 0; i <= 20; ++i)
                log << QDateTime(QDate(2024, 3, 5), QTime(8, 0)).addSecs(9000 * i).toString("dd.MM.yyyy HH:mm") + "|40|40|";
            log << "07.03.2024 10:00|||Programm beendet";
            return log;
        }() << QStringList{"Übliches Intervall: 2 Std. 30 Min.",
                           "Unterbrechungen: keine; Pausen bis 7 Std. 30 Min. nicht erkennbar",
                           "Kessel im Band ±3 °C: 100,0 % der erfassten Zeit (2 Tage 2 Std. von 2 Tage 2 Std.); "
                           "Werte zwischen den Messungen nicht aufgezeichnet"};
        // With no lines the labels must still print; only the message count has a value, 0.
        QTest::newRow("a log without lines: the labels without values")
            << QStringList{}
            << QStringList{"AUFHEIZPROTOKOLL", "Programm und Lauf:", "Solltemperatur:", "Kesseltemperatur:",
                           "Meldungen während des Laufs: 0 (ohne Start- und Endmeldung)", "Unterbrechungen:"};
    }

    void coverFindings()
    {
        QFETCH(QStringList, log);
        QFETCH(QStringList, expected);
        const QString path = write(rowsOf(log), QStringLiteral("cover.pdf"));
        const QStringList cover = pageLines(path, 1);
        // Expected lines may be wrapped on the cover, so containsWrapped is used instead of an
        // exact line match.
        for (const QString &line : expected)
            QVERIFY2(containsWrapped(cover, line), qPrintable(line + QStringLiteral(" not in:\n") + cover.join(QLatin1Char('\n'))));
    }

    // A run that ended early says so at the top of the cover: the end line
    // tells of an abort, or the run is shorter than its program.
    void abortedRun_data()
    {
        QTest::addColumn<int>("runMinutes");
        QTest::addColumn<QString>("endMessage");
        QTest::addColumn<int>("programDays");   // 0: the program is not known
        QTest::addColumn<QString>("expected");  // the first finding; empty: no such line
        // 19 h 20 min is 1160 minutes, logged every ten minutes; the 10-day program makes the run
        // too short even though its end message is a normal one.
        QTest::newRow("shorter than its program") << 19 * 60 + 20 << "Programm beendet" << 10
                                                  << "Programm abgebrochen nach 19 Std. 20 Min. von 10 Tagen";
        QTest::newRow("the end line tells of an abort, the program unknown")
            << 200 << "Abbruch durch Bediener" << 0 << "Programm abgebrochen nach 3 Std. 20 Min.";
        // A 1440-minute run against a one-day program is complete, so no "abgebrochen" may appear
        // anywhere on the cover.
        QTest::newRow("a whole program") << 24 * 60 << "Programm beendet" << 1 << QString();
    }

    void abortedRun()
    {
        QFETCH(int, runMinutes);
        QFETCH(QString, endMessage);
        QFETCH(int, programDays);
        QFETCH(QString, expected);
        QList<LogLine> rows{LogLine{QDate(2024, 3, 5), QTime(8, 0), QStringLiteral("Programm gestartet"), {}, {}}};
        const QDateTime start(QDate(2024, 3, 5), QTime(8, 0));
        // Samples every ten minutes from minute 0 to runMinutes inclusive; runMinutes is a
        // multiple of ten in each row, so the last sample meets the end message.
        for (int minute = 0; minute <= runMinutes; minute += 10) {
            const QDateTime at = start.addSecs(60 * minute);
            rows << LogLine{at.date(), at.time(), {}, 40, 40};
        }
        const QDateTime end = start.addSecs(60 * runMinutes);
        rows << LogLine{end.date(), end.time(), endMessage, {}, {}};
        const QString path = write(rows, QStringLiteral("aborted.pdf"), {},
                                   programDays > 0 ? std::optional<int>(programDays) : std::nullopt);
        const QStringList cover = pageLines(path, 1);
        // The "Angaben" heading marks the first section; index 0 or -1 would mean nothing sits
        // above it or it is missing.
        const qsizetype first = cover.indexOf(QStringLiteral("Angaben"));
        QVERIFY2(first > 0, qPrintable(cover.join('\n')));
        if (expected.isEmpty()) {
            QVERIFY2(!cover.join('\n').contains(QStringLiteral("abgebrochen")), qPrintable(cover.join('\n')));
            return;
        }
        // Above the first section, whole.
        QVERIFY2(cover.mid(0, first).contains(expected), qPrintable(cover.join('\n')));
    }

    // The 14-day heat-up with a power cut and a burner fault, as the floor
    // layer reads it: the cover names the cut, the fault and the program; the
    // day of the cut says so and counts 19,4 hours; the signature fields close
    // the daily table; the chart has a gap where the cut is.
    void heatUpProtocol()
    {
        const QList<LogLine> rows = fourteenDays();
        // Passing 14 as the program length makes the cover report a complete 14-day program, and a
        // single table sheet holds the 15 calendar days, so the PDF has 3 pages.
        const QString path = write(rows, QStringLiteral("heat-up.pdf"), {}, 14);
        QCOMPARE(pageCount(path), 3);
        const QStringList cover = pageLines(path, 1);
        for (const QString &line : {QStringLiteral("Programm und Lauf: Programm: 14 Tage; Lauf: 14 Tage 0 Std."),
                                    QStringLiteral("Unterbrechungen: 1, zusammen 4 Std. 36 Min."),
                                    QStringLiteral("09.03.2024 10:11:00 – 14:47:00, 4 Std. 36 Min."),
                                    QStringLiteral("Abweichungen: 1"),
                                    QStringLiteral("12.03.2024 02:30:00 – 11:00:00, 8 Std. 30 Min., tiefster Kesselwert 20 °C"),
                                    QStringLiteral("Letzte Meldung: Programm beendet")})
            QVERIFY2(cover.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + cover.join(QLatin1Char('\n'))));

        const QStringList table = pageLines(path, 2);
        // On the cut day the set changes from 40 to 45 at 08:00, and 4 h 36 min without lines
        // leaves 24 − 4,6 = 19,4 hours counted.
        QCOMPARE(dayRow(table, QStringLiteral("09.03.2024")),
                 QStringLiteral("09.03.2024 40–45 39 41,9 44 19,4 Unterbrechung 09.03.2024 10:11:00 – 14:47:00, 4 Std. 36 Min."));
        // A full day at set 45 with the boiler at 44 throughout: all 24,0 hours in band.
        QCOMPARE(dayRow(table, QStringLiteral("10.03.2024")), QStringLiteral("10.03.2024 45 44 44,0 44 24,0"));
        // The three parties' signature fields below the last day, side by side.
        const qsizetype labels = table.indexOf(QStringLiteral("Heizungsbauer / Vermieter Auftraggeber Bodenleger"));
        // The labels must come after the row of the day holding the end message, the last row of
        // the table.
        QVERIFY2(labels > table.indexOf(QRegularExpression(QStringLiteral("^19\\.03\\.2024 "))), qPrintable(table.join('\n')));
        QVERIFY2(table.indexOf(QStringLiteral("Ort, Datum Ort, Datum Ort, Datum")) > labels, qPrintable(table.join('\n')));
        QVERIFY2(table.indexOf(QStringLiteral("Unterschrift M. Berger Unterschrift Unterschrift")) > labels, qPrintable(table.join('\n')));

        // Placed by time: two lines each, with the cut between them; a label at each of the 14 midnights.
        const auto report = shortReport(rows);
        const core::analysis::TimePoints &chart = report->chart();
        QCOMPARE(chart.setTemp.size(), 2);
        QCOMPARE(chart.boilerTemp.size(), 2);
        // The x values are in seconds: the gap between the two segments equals the 276-minute cut,
        // 16560 s.
        QCOMPARE(chart.setTemp.at(1).first().x() - chart.setTemp.at(0).last().x(), 16560.0);
        // The 14 midnights run from the first night after the 08:00 start through the night before
        // the end.
        QCOMPARE(chart.midnights.size(), 14);
        QCOMPARE(chart.midnights.first().second, QDate(2024, 3, 6));
        // The chart page is page 3 and must carry the first midnight's date label.
        QVERIFY(pageLines(path, 3).join(' ').contains(QStringLiteral("06.03.2024")));
    }

    // Screed details print under their heading when any is entered, and not at all otherwise.
    void screedDetails_data()
    {
        QTest::addColumn<QVector<QVector<QVariant>>>("screed");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("all entered")
            << QVector<QVector<QVariant>>{screedRecord("Zementestrich CT-C30-F5", "65 mm", QDate(2024, 2, 1), "1,8 CM-%",
                                                       QDate(2024, 3, 4))}
            << QStringList{"Estrich", "Estrichart: Zementestrich CT-C30-F5", "Estrichdicke: 65 mm",
                           "Einbaudatum: 01.02.2024", "CM-Messung: 1,8 CM-% am 04.03.2024"}
            << QStringList{};
        QTest::newRow("only the CM measurement")
            << QVector<QVector<QVariant>>{screedRecord({}, {}, {}, "2,0 CM-%", {})}
            << QStringList{"Estrich", "CM-Messung: 2,0 CM-%"} << QStringList{"Estrichart:", "Einbaudatum:"};
        // A record whose fields are all empty counts as nothing entered, so even the heading is
        // left out.
        QTest::newRow("a row with nothing entered")
            << QVector<QVector<QVariant>>{screedRecord({}, {}, {}, {}, {})} << QStringList{}
            << QStringList{"Estrich", "Estrichart:", "CM-Messung:"};
        QTest::newRow("no row") << QVector<QVector<QVariant>>{} << QStringList{} << QStringList{"Estrich", "Estrichart:"};
    }

    void screedDetails()
    {
        QFETCH(QVector<QVector<QVariant>>, screed);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        const QStringList cover = pageLines(write(rowsOf(knownLog), QStringLiteral("screed.pdf"), screed), 1);
        for (const QString &line : present)
            QVERIFY2(cover.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + cover.join(QLatin1Char('\n'))));
        // The heading is a line of its own, a label starts one.
        for (const QString &line : absent) {
            // A heading is absent when no line equals it; a label ending in ":" is absent when no
            // line starts with it, whatever value would follow.
            for (const QString &printed : cover)
                QVERIFY2(printed != line && !(line.endsWith(':') && printed.startsWith(line)), qPrintable(printed));
        }
    }

    // The screed's age and the CM points against the company's reference
    // values, the remarks beside their events, the hand-over sentence above
    // the three parties' signatures.
    void evidenceAdditions_data()
    {
        QTest::addColumn<QString>("screedType");
        QTest::addColumn<int>("cementWaitDays");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Laid 14 days before the log starts, the cement screed misses the delivered 21-day value;
        // readings at 1,6 and 2,1 fall either side of the readiness limit.
        QTest::newRow("cement, too early by the delivered value")
            << "Zementestrich CT" << 21
            << QStringList{"Heizbeginn: 14 Tage nach dem Einbau (Richtwert für Zementestrich (CT, CTF): mindestens 21 Tage; nicht eingehalten)",
                           "Richtwert für die Belegreife: höchstens 1,8 CM-% (Zementestrich (CT, CTF), beheizte Konstruktion)",
                           "Wohnzimmer: 1,6 CM-%, am 04.03.2024, gemessen von Meier, unter Richtwert",
                           "Bad: 2,1 CM-%, gemessen von Meier, über Richtwert"}
            << QStringList{};
        // With the company's own 14 days the wait is met, and the finding carries no verdict;
        // "eingehalten)" would also match "nicht eingehalten)".
        QTest::newRow("cement, the company's own value kept")
            << "Zementfließestrich CTF" << 14
            << QStringList{"Heizbeginn: 14 Tage nach dem Einbau (Richtwert für Zementestrich (CT, CTF): mindestens 14 Tage)"}
            << QStringList{"eingehalten)"};
        QTest::newRow("calcium sulphate")
            << "Calciumsulfat-Fließestrich CAF" << 21
            << QStringList{"Heizbeginn: 14 Tage nach dem Einbau (Richtwert für Calciumsulfatestrich (CA, CAF): mindestens 7 Tage)",
                           "Wohnzimmer: 1,6 CM-%, am 04.03.2024, gemessen von Meier, über Richtwert"}
            << QStringList{"unter Richtwert"};
        QTest::newRow("another kind has no reference value")
            << "Sonstiges" << 21
            << QStringList{"Heizbeginn: 14 Tage nach dem Einbau (kein Richtwert für diese Estrichart)",
                           "Richtwert für die Belegreife: keiner für diese Estrichart", "Bad: 2,1 CM-%, gemessen von Meier"}
            << QStringList{"über Richtwert", "unter Richtwert"};
    }

    void evidenceAdditions()
    {
        QFETCH(QString, screedType);
        QFETCH(int, cementWaitDays);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        Additions additions;
        additions.references.cementWaitDays = cementWaitDays;
        // The second reading uses a decimal point and has no date; it must print as "2,1 CM-%"
        // without an "am" part.
        additions.notes.readings = {{"Wohnzimmer", "1,6", QDate(2024, 3, 4), "Meier"}, {"Bad", "2.1", {}, "Meier"}};
        additions.notes.remark = QStringLiteral("Fenster während der Aufheizung gekippt.");
        // The event is tied to the start of the fourteen-day fixture's cut, so its cause and
        // measure print beside that interruption.
        additions.notes.events = {{core::logs::interruptionEvent, QDateTime(QDate(2024, 3, 9), QTime(10, 11)),
                                   "Stromausfall Baustelle", "Programm fortgesetzt"}};
        additions.handover = QStringLiteral("Die Fläche wird dem Bodenleger zur Belegreifprüfung übergeben.");
        const QString path = m_dir.filePath(QStringLiteral("additions.pdf"));
        QVERIFY(shortReport(fourteenDays(), {screedRecord(screedType, "65 mm", QDate(2024, 2, 20), {}, {})}, 14,
                            protocoltest::headerRecord(), additions)
                    ->writePdf(path));
        // Cover and first table sheet joined with spaces, so texts wrapped over lines or continued
        // onto the next sheet still match.
        const QStringList cover = pageLines(path, 1) + pageLines(path, 2);
        present << "Bemerkungen" << "Fenster während der Aufheizung gekippt.";
        for (const QString &line : present)
            QVERIFY2(cover.join(QLatin1Char(' ')).contains(line),
                     qPrintable(line + QStringLiteral(" not in:\n") + cover.join(QLatin1Char('\n'))));
        for (const QString &text : absent)
            QVERIFY2(!cover.join(QLatin1Char(' ')).contains(text), qPrintable(text));
        QVERIFY2(cover.join(QLatin1Char(' ')).contains(
                     QStringLiteral("Programm fortgesetzt")),
                 qPrintable(cover.join(QLatin1Char('\n'))));
        QVERIFY(cover.join(QLatin1Char(' ')).contains(QStringLiteral("Ursache: Stromausfall Baustelle; Maßnahme:")));
        const int pages = pageCount(path);
        QString days;
        // Every page after the cover is searched, so the hand-over sentence and signature labels
        // may fall on any later sheet.
        for (int page = 2; page <= pages; ++page)
            days += pageLines(path, page).join(QLatin1Char(' ')) + QLatin1Char(' ');
        for (const char *text : {"Die Fläche wird dem Bodenleger zur Belegreifprüfung übergeben.", "Heizungsbauer / Vermieter",
                                 "Auftraggeber", "Bodenleger", "Ort, Datum"})
            QVERIFY2(days.contains(QString::fromUtf8(text)), text);
        // The three parties must stand in separate fields, not two of them in one label.
        QVERIFY(!days.contains(QStringLiteral("Auftraggeber / Bodenleger")));
    }

    // A section longer than a sheet (forty interruptions, each with a long
    // cause) goes on at the top of the next sheet under its heading again.
    void continuedSectionRepeatsItsHeading()
    {
        QList<LogLine> rows;
        Additions additions;
        const QDateTime start(QDate(2024, 3, 5), QTime(8, 0));
        rows.append(LogLine{start.date(), start.time(), QStringLiteral("Programm gestartet"), {}, {}});
        // Within each six-hour block samples run at minutes 0..220 and resume at 360. Each block
        // adds one interruption, with a long cause, at the last sample before its gap.
        for (qint64 minute = 0; minute <= 10 * 24 * 60; minute += 10) {
            // Two hours without lines every six hours.
            if (minute % 360 >= 230)
                continue;
            const QDateTime at = start.addSecs(60 * minute);
            rows.append(LogLine{at.date(), at.time(), {}, 30, 30});
            if (minute % 360 == 220)
                additions.notes.events.append({core::logs::interruptionEvent, at, QStringLiteral("Stromausfall Baustelle ").repeated(12),
                                               QStringLiteral("Programm fortgesetzt")});
        }
        const auto report = shortReport(rows, {}, 10, protocoltest::headerRecord(), additions);
        // 40 blocks fit in ten days; at least 35 interruptions must be recognised, enough to push
        // the findings past one sheet.
        QVERIFY(report->figures().interruptions.count >= 35);
        int continued = 0;
        for (int s = 1; s < report->layout().sheetCount(); ++s) {
            const core::report::Sheet sheet = report->layout().sheet(s);
            // Sheets after the cover that still use the cover's page are its continuation; the
            // first other page ends the check.
            if (sheet.page != QLatin1String("Page1"))
                break;
            // 1e9 stands above any real top, so a sheet with values but no heading fails the
            // comparison, and a sheet with neither fails too.
            double firstHeading = 1e9;
            double firstValue = 1e9;
            for (const core::report::PlacedText &text : sheet.texts) {
                if (text.name == QLatin1String("FindingHeading") && !text.text.isEmpty())
                    firstHeading = std::min(firstHeading, text.box.top());
                if (text.name == QLatin1String("FindingValue") && !text.text.isEmpty())
                    firstValue = std::min(firstValue, text.box.top());
            }
            QVERIFY2(firstHeading < firstValue, qPrintable(QStringLiteral("sheet %1 starts without its heading").arg(s + 1)));
            ++continued;
        }
        // At least one continuation sheet is needed, or the loop above checked nothing.
        QVERIFY(continued >= 1);
    }

    // A long address makes the cover's lines grow; the program moves down
    // with it and stays above the findings.
    // Short, long and hostile site names: the cover's sections keep every
    // value whole, on the cover or on the sheets after it under the same
    // layout; a site name too long for four lines ends in "…"; control
    // characters are printed as spaces, never as boxes.
    void coverHoldsEveryValue_data()
    {
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<QString>("printed");   // the name as the cover shows it, wrapped lines joined by a space
        // Builds text of "Baustelle0 Baustelle1 …" cut to the length and trimmed, so the 20, 60
        // and 120 character names differ only in length.
        const auto words = [](int length) {
            QString text;
            for (int i = 0; text.size() < length; ++i)
                text += QStringLiteral("Baustelle%1 ").arg(i % 10);
            return text.left(length).trimmed();
        };
        QTest::newRow("20 characters") << words(20) << words(20);
        QTest::newRow("60 characters") << words(60) << words(60);
        QTest::newRow("120 characters") << words(120) << words(120);
        // No expected text: a 10,000 character name must be cut to four lines ending in "…",
        // checked further down.
        QTest::newRow("10,000 characters") << words(10000) << QString();
        QTest::newRow("control characters") << QStringLiteral("Halle\x01Nord\x07\x1b[31mWest") << QStringLiteral("Halle Nord [31mWest");
    }

    void coverHoldsEveryValue()
    {
        QFETCH(QString, siteName);
        QFETCH(QString, printed);
        QString reference;
        // "Auftrag R-17 " repeated to about 240 characters gives a reference long enough to wrap
        // over several lines.
        while (reference.size() < 240)
            reference += QStringLiteral("Auftrag R-17 ");
        reference = reference.trimmed();
        const auto header = protocoltest::headerRecord({{QStringLiteral("site_name"), siteName},
                                                        {QStringLiteral("reference"), reference}});
        const auto report = shortReport(fourteenDays(), {}, 14, header);
        const QString path = m_dir.filePath(QStringLiteral("hostile.pdf"));
        QVERIFY(report->writePdf(path));

        // No finding is cut: every value's lines are all on the sheet.
        QStringList cover;
        // Layout sheet s is read as PDF page s+1; cover sheets are checked until the first sheet
        // on another page.
        for (int s = 0; s < report->layout().sheetCount(); ++s) {
            const core::report::Sheet sheet = report->layout().sheet(s);
            if (sheet.page != QLatin1String("Page1"))
                break;
            for (const core::report::PlacedText &text : sheet.texts) {
                if (!text.name.startsWith(QLatin1String("Finding")))
                    continue;
                QString shown;
                for (const core::report::PlacedLine &line : text.lines)
                    shown += line.text;
                QVERIFY2(!text.overflows, qPrintable(text.text));
                // Spaces are removed on both sides because wrapping may drop or add them at line
                // breaks; every other character must be kept.
                QCOMPARE(shown.remove(QLatin1Char(' ')), QString(text.text).remove(QLatin1Char(' ')));
            }
            cover << pageLines(path, s + 1);
        }
        for (const QString &line : {QStringLiteral("Referenz: ") + reference,
                                    QStringLiteral("12.03.2024 02:30:00 – 11:00:00, 8 Std. 30 Min., tiefster Kesselwert 20 °C"),
                                    QStringLiteral("Letzte Meldung: Programm beendet")})
            QVERIFY2(containsWrapped(cover, line), qPrintable(line + QStringLiteral(" not in:\n") + cover.join('\n')));
        for (const QString &line : std::as_const(cover)) {
            // Any character below U+0020 read back means a control character reached the PDF.
            for (const QChar c : line)
                QVERIFY2(c.unicode() >= 0x20, qPrintable(line));
        }
        if (!printed.isEmpty()) {
            QVERIFY2(containsWrapped(cover, printed), qPrintable(cover.join('\n')));
        } else {
            // Four lines of the name, the last ending in "…".
            const qsizetype first = cover.indexOf(QRegularExpression(QStringLiteral("Baustelle0 .*")));
            // first > 0 requires lines above the name, and first + 3 is the fourth line of the
            // name, which must end in "…".
            QVERIFY2(first > 0 && cover.at(first + 3).endsWith(QChar(0x2026)), qPrintable(cover.join('\n')));
        }
    }

    void coverGrowsWithTheAddress()
    {
        // A four-line site address makes the memo box taller than two 9 mm lines.
        const auto header = protocoltest::headerRecord(
            {{QStringLiteral("site_address"), QStringLiteral("Haus B\nLindenstraße 4\nHinterhof\n12345 Musterstadt")}});
        const auto report = shortReport(rowsOf(knownLog), {}, std::nullopt, header);
        const core::report::Sheet cover = report->layout().sheet(0);
        const auto box = [&](const char *name) {
            const core::report::PlacedText *text = cover.text(QString::fromLatin1(name));
            return text ? text->box : QRectF();
        };
        // A missing text gives an empty rectangle, height 0, so this check fails rather than
        // crashing.
        QVERIFY(box("Memo7").height() > core::report::mm(2 * 9));
        // 0.01 tolerates rounding where the next box starts exactly at the previous bottom.
        QVERIFY(box("Memo8").top() >= box("Memo7").bottom() - 0.01);
        QVERIFY(box("Memo8").bottom() <= box("FindingHeading").top());
    }

    void logoAtTheTopOfTheCover_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("wide") << QSize(800, 200);
        QTest::newRow("tall") << QSize(100, 400);
    }

    // The logo in the cover's top right corner beside the company's texts,
    // scaled into 58 × 22 mm with its aspect kept, on the cover's first sheet only.
    void logoAtTheTopOfTheCover()
    {
        QFETCH(QSize, pixels);
        QImage logo(pixels, QImage::Format_RGB32);
        logo.fill(Qt::darkRed);
        const auto report = shortReport(rowsOf(knownLog), {}, std::nullopt, protocoltest::headerRecord(), {}, logo);
        const core::report::Sheet cover = report->layout().sheet(0);
        QCOMPARE(cover.pictures.size(), 1);
        const QRectF box = cover.pictures.first().box;
        using core::report::mm;
        // A wide 800×200 logo fills 58 mm by 14,5 mm; a tall 100×400 one fills 22 mm in height by
        // 5,5 mm in width. The aspect ratio must match within 0.01.
        QVERIFY(qAbs(box.width() / box.height() - double(pixels.width()) / pixels.height()) < 0.01);
        QVERIFY(qAbs(box.right() - (cover.printable.left() + mm(188))) < 0.01);
        QVERIFY(qAbs(box.top() - (cover.printable.top() + mm(3))) < 0.01);
        QVERIFY(box.width() <= mm(58) + 0.01 && box.height() <= mm(22) + 0.01);
        // The scaled logo reaches at least one of the two limits, so it is as large as the box
        // allows.
        QVERIFY(qAbs(box.width() - mm(58)) < 0.01 || qAbs(box.height() - mm(22)) < 0.01);
        QVERIFY(box.left() > cover.text(QStringLiteral("Memo1"))->box.right());
        QVERIFY(box.bottom() < cover.text(QStringLiteral("Memo5"))->box.top());
        for (int s = 1; s < report->layout().sheetCount(); ++s)
            QVERIFY(report->layout().sheet(s).pictures.isEmpty());
        const QString path = m_dir.filePath(QStringLiteral("logo.pdf"));
        QVERIFY(report->writePdf(path));
        // pdfimages -list prints two header lines before one line per image; the first column is
        // the page number.
        const QStringList images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images.first().split(QLatin1Char(' '), Qt::SkipEmptyParts).first(), QStringLiteral("1"));
    }

    void logWithoutLines()
    {
        // An empty log still yields cover, table sheet and chart, three pages in all.
        const QString path = write({}, QStringLiteral("empty.pdf"));
        QCOMPARE(pageCount(path), 3);
        const QStringList table = pageLines(path, 2);
        QVERIFY(table.contains(QStringLiteral("Tagesübersicht")));
        QVERIFY(table.contains(QStringLiteral("Neubau Lindenstraße / Estrich 21 Tage")));
        for (const QString &line : table)
            QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))), qPrintable(line));
        QVERIFY(table.contains(QStringLiteral("Heizungsbauer / Vermieter Auftraggeber Bodenleger")));
        QVERIFY(pageLines(path, 3).contains(QStringLiteral("Seite: 3 von 3")));
    }

    // The same writer as the full protocol: PDF/A, fonts embedded, landscape chart page.
    void pdfProperties()
    {
        const QString path = write(runOfDays(1), QStringLiteral("properties.pdf"));
        // pdfinfo -meta prints the XMP metadata, where a pdfaid:part entry declares PDF/A
        // conformance.
        QVERIFY(run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path}).contains(QStringLiteral("pdfaid:part")));
        const QStringList fonts = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts) {
            const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // pdffonts's last columns are emb, sub, uni and the two-part object ID, so "emb" is
            // fifth from the end; every font must read "yes" there.
            QVERIFY2(columns.size() >= 5 && columns.at(columns.size() - 5) == QLatin1String("yes"), qPrintable(font));
        }
        // -f 1 -l 3 makes pdfinfo print a size line for each of the three pages.
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                             QStringLiteral("3"), path});
        QVERIFY2(info.split(QLatin1Char('\n')).contains(QStringLiteral("Title:           Aufheizprotokoll Neubau Lindenstraße")),
                 qPrintable(info));
        for (const auto &[page, landscape] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}}) {
            const auto size = QRegularExpression(QStringLiteral("Page +%1 size: +([0-9.]+) x ([0-9.]+) pts").arg(page)).match(info);
            QVERIFY2(size.hasMatch(), qPrintable(info));
            // Width above height marks landscape; only the chart page, page 3, may be landscape.
            QCOMPARE(size.captured(1).toDouble() > size.captured(2).toDouble(), landscape);
        }
    }

    void stoppedWritingLeavesTheFileAlone()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("stopped")));
        const QString folder = m_dir.filePath(QStringLiteral("stopped"));
        const QString path = folder + QStringLiteral("/Kurzprotokoll - Neubau.pdf");
        QFile existing(path);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("earlier protocol");
        existing.close();

        // The callback receives pages done and the total and returns whether to go on. It returns
        // false once two are done, so writing stops and writePdf reports failure.
        QVERIFY(!shortReport(runOfDays(2))->writePdf(path, [](int done, int) { return done < 2; }));
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("earlier protocol"));
        // The earlier file keeps its content, and no other file is left behind in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Kurzprotokoll - Neubau.pdf")});
    }
};

TARV_TEST_MAIN(TestShortProtocolPdf)
#include "test_short_protocol_pdf.moc"
