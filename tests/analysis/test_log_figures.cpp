// The figures of small logs: the time rule, steps, interruptions, deviations, messages, day boundaries, empty and one-line logs; and their texts.
#include "core/analysis/figure_text.h"
#include "core/analysis/log_figures.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QtTest>
#include <limits>

using namespace core::analysis;
using core::common::LogLine;
using core::common::LogLineList;

namespace {

// A row written "yyyy-MM-dd HH:mm[:ss]|set|boiler|message"; an empty part is
// a field without a value, "-" as the date and time part a row without either.
LogLine row(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    LogLine r;
    const QString when = parts.value(0);
    if (when != QLatin1String("-")) {
        r.date = QDate::fromString(when.section(' ', 0, 0), Qt::ISODate);
        r.time = QTime::fromString(when.section(' ', 1, 1), when.count(':') == 2 ? "HH:mm:ss" : "HH:mm");
    }
    const auto number = [](const QString &part) { return part.isEmpty() ? std::nullopt : std::optional<int>(part.toInt()); };
    r.setTemp = number(parts.value(1));
    r.boilerTemp = number(parts.value(2));
    r.message = parts.value(3);
    return r;
}

QString when(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("-");
}

QString boiler(const std::optional<BoilerStats> &b)
{
    return b ? QStringLiteral("%1/%2/%3").arg(b->min).arg(b->mean, 0, 'f', 2).arg(b->max) : QStringLiteral("-");
}

QString range(const std::optional<int> &min, const std::optional<int> &max)
{
    return min ? QStringLiteral("%1..%2").arg(*min).arg(*max) : QStringLiteral("-");
}

QString messages(const QList<MessageRow> &list)
{
    QStringList texts;
    for (const MessageRow &m : list)
        texts << QStringLiteral("#%1 %2 %3").arg(m.row).arg(m.time.toString(QStringLiteral("HH:mm")), m.text);
    return texts.join(QStringLiteral(", "));
}

// The figures as one line per figure, so that a failing case names the figure that differs.
QStringList describe(const LogFigures &f)
{
    QStringList lines{
        QStringLiteral("lines %1, messages %2, during run %3").arg(f.lineCount).arg(f.messageCount).arg(f.runMessageCount),
        QStringLiteral("run %1 to %2, %3 s").arg(when(f.start), when(f.end)).arg(f.durationSeconds),
        QStringLiteral("set %1, boiler %2").arg(range(f.setMin, f.setMax), boiler(f.boiler)),
        QStringLiteral("in band %1 of %2 s").arg(f.secondsInBand).arg(f.sampledSeconds),
        QStringLiteral("longest outside %1").arg(f.longestOutside ? QStringLiteral("%1 s from %2").arg(f.longestOutside->seconds).arg(when(f.longestOutside->start)) : QStringLiteral("-")),
        QStringLiteral("messages: %1").arg(messages(f.messages.items)),
    };
    for (const SetStep &s : f.steps.items)
        lines << QStringLiteral("step %1 from %2, %3 s, boiler %4").arg(s.setTemp).arg(when(s.start)).arg(s.seconds).arg(boiler(s.boiler));
    for (const DayFigures &d : f.days)
        lines << QStringLiteral("day %1: set %2, boiler %3, in band %4 s, messages: %5")
                     .arg(d.date.toString(Qt::ISODate), range(d.setMin, d.setMax), boiler(d.boiler))
                     .arg(d.secondsInBand)
                     .arg(messages(d.messages));
    return lines;
}

// The figures the time rule decides, one line each.
QStringList timeFigures(const LogFigures &f)
{
    QStringList pauses;
    for (const Interruption &i : f.interruptions.items)
        pauses << QStringLiteral("%1 to %2").arg(when(i.start), when(i.end));
    QStringList deviations;
    for (const OutsideStretch &d : f.deviations.items)
        deviations << QStringLiteral("%1 %2 s %3..%4%5%6").arg(when(d.start)).arg(d.seconds).arg(d.boilerMin).arg(d.boilerMax)
                          .arg(d.below ? " below" : "", d.above ? " above" : "");
    QStringList days;
    for (const DayFigures &d : f.days)
        days << QStringLiteral("%1 %2 s").arg(d.date.toString(Qt::ISODate)).arg(d.secondsInBand);
    return {QStringLiteral("usual %1 s, run %2 s, last message '%3'").arg(f.usualInterval).arg(f.durationSeconds).arg(f.lastMessage),
            QStringLiteral("interruptions %1, %2 s: %3").arg(f.interruptions.count).arg(f.interruptedSeconds).arg(pauses.join(", ")),
            QStringLiteral("in band %1 of %2 s").arg(f.secondsInBand).arg(f.sampledSeconds),
            QStringLiteral("deviations: %1").arg(deviations.join(", ")),
            QStringLiteral("days: %1").arg(days.join(", "))};
}

// A log sampled every `minutes` from `from` to `until` (both included), the
// boiler one degree below a set temperature of 40, between a start and an end row.
QList<LogLine> sampled(const QDateTime &from, const QDateTime &until, int minutes, const QString &endMessage = "Programm beendet")
{
    QList<LogLine> rows{LogLine{from.date(), from.time(), QStringLiteral("Programm gestartet"), {}, {}}};
    for (QDateTime at = from; at <= until; at = at.addSecs(60 * minutes))
        rows << LogLine{at.date(), at.time(), {}, 40, 39};
    rows << LogLine{until.date(), until.time(), endMessage, {}, {}};
    return rows;
}

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

class TestLogFigures : public QObject {
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("a log without lines gives empty figures") << QStringList{} << QStringList{
            "lines 0, messages 0, during run 0", "run - to -, 0 s", "set -, boiler -", "in band 0 of 0 s",
            "longest outside -", "messages: "};

        QTest::newRow("a single sample: values, but no time to share out") << QStringList{"2024-03-05 10:00|20|19|"}
            << QStringList{"lines 1, messages 0, during run 0", "run 2024-03-05 10:00:00 to 2024-03-05 10:00:00, 0 s",
                           "set 20..20, boiler 19/19.00/19", "in band 0 of 0 s", "longest outside -", "messages: ",
                           "step 20 from 2024-03-05 10:00:00, 0 s, boiler 19/19.00/19",
                           "day 2024-03-05: set 20..20, boiler 19/19.00/19, in band 0 s, messages: "};

        // Each sample holds until the next row; the last step runs to the end row;
        // 3 degrees from the set temperature is still within the band. The half
        // hour below the band after the step to 25 is the boiler's ramp into it.
        QTest::newRow("steps of the set temperature, with the end row closing the last")
            << QStringList{"2024-03-05 09:55|||Start", "2024-03-05 10:00|20|18|", "2024-03-05 10:30|20|23|",
                           "2024-03-05 11:00|25|21|", "2024-03-05 11:30|25|24|", "2024-03-05 12:00|||Ende"}
            << QStringList{"lines 6, messages 2, during run 0", "run 2024-03-05 09:55:00 to 2024-03-05 12:00:00, 7500 s",
                           "set 20..25, boiler 18/21.50/24", "in band 5400 of 7200 s",
                           "longest outside -", "messages: #0 09:55 Start, #5 12:00 Ende",
                           "step 20 from 2024-03-05 10:00:00, 3600 s, boiler 18/20.50/23",
                           "step 25 from 2024-03-05 11:00:00, 3600 s, boiler 21/22.50/24",
                           "day 2024-03-05: set 20..25, boiler 18/21.50/24, in band 5400 s, messages: #0 09:55 Start, #5 12:00 Ende"};

        // Messages during the run neither end a stretch outside the band nor a
        // step; the time from a message row to the next sample belongs to the sample before it.
        // The boiler heats up into the band from the run's start: a ramp, no stretch outside it.
        QTest::newRow("messages between samples")
            << QStringList{"2024-03-05 10:00|||Programm gestartet", "2024-03-05 10:00|30|20|", "2024-03-05 10:10|||Tür offen",
                           "2024-03-05 10:20|30|22|", "2024-03-05 10:30|||Störung: Fühler", "2024-03-05 10:40|30|29|",
                           "2024-03-05 10:50|||   ", "2024-03-05 11:00|||Ende"}
            << QStringList{"lines 8, messages 4, during run 2", "run 2024-03-05 10:00:00 to 2024-03-05 11:00:00, 3600 s",
                           "set 30..30, boiler 20/23.67/29", "in band 1200 of 3600 s",
                           "longest outside -",
                           "messages: #0 10:00 Programm gestartet, #2 10:10 Tür offen, #4 10:30 Störung: Fühler, #7 11:00 Ende",
                           "step 30 from 2024-03-05 10:00:00, 3600 s, boiler 20/23.67/29",
                           "day 2024-03-05: set 30..30, boiler 20/23.67/29, in band 1200 s, messages: #0 10:00 Programm gestartet, "
                           "#2 10:10 Tür offen, #4 10:30 Störung: Fühler, #7 11:00 Ende"};

        // Five silent hours between rows a minute apart are an interruption:
        // they count for no sample; the boiler's way into the band from the
        // run's start goes on after it, a ramp and no stretch outside the band.
        QTest::newRow("an interruption counts for nothing and does not end a ramp")
            << QStringList{"2024-03-05 10:00|20|10|", "2024-03-05 10:01|20|10|", "2024-03-05 15:01|20|10|",
                           "2024-03-05 15:02|20|20|", "2024-03-05 15:03|||Ende"}
            << QStringList{"lines 5, messages 1, during run 0", "run 2024-03-05 10:00:00 to 2024-03-05 15:03:00, 18180 s",
                           "set 20..20, boiler 10/12.50/20", "in band 60 of 180 s",
                           "longest outside -", "messages: #4 15:03 Ende",
                           "step 20 from 2024-03-05 10:00:00, 180 s, boiler 10/12.50/20",
                           "day 2024-03-05: set 20..20, boiler 10/12.50/20, in band 60 s, messages: #4 15:03 Ende"};

        // The hour from 23:30 to 00:30 belongs half to each day.
        QTest::newRow("a day boundary splits a span")
            << QStringList{"2024-03-05 23:30|20|20|", "2024-03-06 00:30|25|25|", "2024-03-06 01:00|25|10|",
                           "2024-03-06 01:30|||Ende"}
            << QStringList{"lines 4, messages 1, during run 0", "run 2024-03-05 23:30:00 to 2024-03-06 01:30:00, 7200 s",
                           "set 20..25, boiler 10/18.33/25", "in band 5400 of 7200 s",
                           "longest outside 1800 s from 2024-03-06 01:00:00", "messages: #3 01:30 Ende",
                           "step 20 from 2024-03-05 23:30:00, 3600 s, boiler 20/20.00/20",
                           "step 25 from 2024-03-06 00:30:00, 3600 s, boiler 10/17.50/25",
                           "day 2024-03-05: set 20..20, boiler 20/20.00/20, in band 1800 s, messages: ",
                           "day 2024-03-06: set 25..25, boiler 10/17.50/25, in band 3600 s, messages: #3 01:30 Ende"};

        // Without a set temperature a row counts for messages only; a sample
        // without a boiler temperature counts for the set temperature only; a
        // row without a date or time takes no time; a row earlier than the one
        // before counts nothing, and the row after it counts until its next row.
        QTest::newRow("rows without set, boiler, date or time")
            << QStringList{"2024-03-05 10:00|||Start", "2024-03-05 10:00||99|", "2024-03-05 10:10|20||",
                           "-|40|40|Uhr fehlt", "2024-03-05 10:20|22|21|", "2024-03-05 10:10|22|22|",
                           "2024-03-05 10:30|||Ende"}
            << QStringList{"lines 7, messages 3, during run 1", "run 2024-03-05 10:00:00 to 2024-03-05 10:30:00, 1800 s",
                           "set 20..22, boiler 21/21.50/22", "in band 1200 of 1200 s", "longest outside -",
                           "messages: #0 10:00 Start, #3  Uhr fehlt, #6 10:30 Ende",
                           "step 20 from 2024-03-05 10:10:00, 600 s, boiler -",
                           "step 22 from 2024-03-05 10:20:00, 1200 s, boiler 21/21.50/22",
                           "day 2024-03-05: set 20..22, boiler 21/21.50/22, in band 1200 s, messages: #0 10:00 Start, #6 10:30 Ende"};
    }

    void figures()
    {
        QFETCH(QStringList, log);
        QFETCH(QStringList, expected);
        QList<LogLine> rows;
        for (const QString &line : log)
            rows << row(line);
        QCOMPARE(describe(logFigures(LogLineList(rows))), expected);
    }

    // The one rule for a log's time, on logs sampled at different rates.
    void timeRule_data()
    {
        QTest::addColumn<QList<LogLine>>("log");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("a minute apart, a full day in the band is 24 hours")
            << sampled(at("2024-03-05T00:00:00"), at("2024-03-06T00:00:00"), 1)
            << QStringList{"usual 60 s, run 86400 s, last message 'Programm beendet'", "interruptions 0, 0 s: ",
                           "in band 86400 of 86400 s", "deviations: ", "days: 2024-03-05 86400 s, 2024-03-06 0 s"};
        QTest::newRow("two hours apart, a full day in the band is 24 hours")
            << sampled(at("2024-03-05T00:00:00"), at("2024-03-06T00:00:00"), 120)
            << QStringList{"usual 7200 s, run 86400 s, last message 'Programm beendet'", "interruptions 0, 0 s: ",
                           "in band 86400 of 86400 s", "deviations: ", "days: 2024-03-05 86400 s, 2024-03-06 0 s"};
        // 4 days 9 hours read every 3 hours: every hour of it counts.
        QTest::newRow("three hours apart, every hour counts")
            << sampled(at("2024-03-05T06:00:00"), at("2024-03-09T15:00:00"), 180)
            << QStringList{"usual 10800 s, run 378000 s, last message 'Programm beendet'", "interruptions 0, 0 s: ",
                           "in band 378000 of 378000 s", "deviations: ",
                           "days: 2024-03-05 64800 s, 2024-03-06 86400 s, 2024-03-07 86400 s, 2024-03-08 86400 s, 2024-03-09 54000 s"};
        QTest::newRow("a power cut of 4 h 36 min is one interruption and counts for nothing")
            << [] {
                   QList<LogLine> rows = sampled(at("2024-03-09T00:00:00"), at("2024-03-09T10:11:00"), 1);
                   rows.removeLast();
                   rows << sampled(at("2024-03-09T14:47:00"), at("2024-03-10T00:00:00"), 1).mid(1);
                   return rows;
               }()
            << QStringList{"usual 60 s, run 86400 s, last message 'Programm beendet'",
                           "interruptions 1, 16560 s: 2024-03-09 10:11:00 to 2024-03-09 14:47:00",
                           "in band 69840 of 69840 s", "deviations: ", "days: 2024-03-09 69840 s, 2024-03-10 0 s"};
        // Ten minutes is the least an interruption lasts, however often the unit writes.
        QTest::newRow("a pause of three usual intervals or under ten minutes is no interruption")
            << QList<LogLine>{row("2024-03-05 10:00|40|40|"), row("2024-03-05 10:01|40|40|"), row("2024-03-05 10:04|40|40|"),
                             row("2024-03-05 10:13|40|40|"), row("2024-03-05 10:14|40|40|"), row("2024-03-05 10:15|||Ende")}
            << QStringList{"usual 60 s, run 900 s, last message 'Ende'", "interruptions 0, 0 s: ", "in band 900 of 900 s",
                           "deviations: ", "days: 2024-03-05 900 s"};
        QTest::newRow("a run stopped after 3 h 20 min")
            << sampled(at("2024-03-05T08:00:00"), at("2024-03-05T11:20:00"), 1, QStringLiteral("Abbruch durch Bediener"))
            << QStringList{"usual 60 s, run 12000 s, last message 'Abbruch durch Bediener'", "interruptions 0, 0 s: ",
                           "in band 12000 of 12000 s", "deviations: ", "days: 2024-03-05 12000 s"};
        // A burner fault: the boiler falls below the band for 40 minutes, a
        // message in between does not end the stretch; 20 minutes above the band are no deviation.
        QTest::newRow("deviations of at least 30 minutes, with the lowest value")
            << QList<LogLine>{row("2024-03-05 10:00|50|50|"), row("2024-03-05 10:10|50|40|"), row("2024-03-05 10:20|50|30|"),
                             row("2024-03-05 10:25|||Störung Brenner"), row("2024-03-05 10:30|50|35|"),
                             row("2024-03-05 10:50|50|50|"), row("2024-03-05 11:00|50|60|"), row("2024-03-05 11:20|50|50|"),
                             row("2024-03-05 11:30|||Ende")}
            << QStringList{"usual 600 s, run 5400 s, last message 'Ende'", "interruptions 0, 0 s: ",
                           "in band 1800 of 5400 s", "deviations: 2024-03-05 10:10:00 2400 s 30..40 below",
                           "days: 2024-03-05 1800 s"};
        // The difference of two values at the ends of the integer range does not
        // fit an int; each step begins far outside its band, so both are ramps.
        QTest::newRow("values at the integer limits")
            << QList<LogLine>{row(QStringLiteral("2024-03-05 10:00|%1|%2|").arg(std::numeric_limits<int>::max()).arg(std::numeric_limits<int>::min())),
                             row(QStringLiteral("2024-03-05 10:40|%1|%2|").arg(std::numeric_limits<int>::min()).arg(std::numeric_limits<int>::max())),
                             row(QStringLiteral("2024-03-05 11:20|%1|%1|").arg(std::numeric_limits<int>::min())),
                             row("2024-03-05 12:00|||Ende")}
            << QStringList{"usual 2400 s, run 7200 s, last message 'Ende'", "interruptions 0, 0 s: ", "in band 2400 of 7200 s",
                           "deviations: ",
                           "days: 2024-03-05 2400 s"};
    }

    void timeRule()
    {
        QFETCH(QList<LogLine>, log);
        QFETCH(QStringList, expected);
        QCOMPARE(timeFigures(logFigures(LogLineList(log))), expected);
    }

    // A planned step of the set temperature: the boiler's way into the new
    // band is a ramp, not a deviation; time outside the band after it had
    // reached it is. Rows every 10 minutes, the boiler off by up to a degree.
    void rampsAreNoDeviations_data()
    {
        QTest::addColumn<int>("rampHours");      // until the boiler reaches the band of 55
        QTest::addColumn<int>("rampTop");        // where the boiler stays when it never reaches it
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a 25 to 55 step reached after 2 hours and a 5-hour burner fault: one deviation, the fault")
            << 2 << 55
            << QStringList{"deviation 2024-03-05 18:00:00 5 h fault",
                           "ramp 25 -> 55 from 2024-03-05 06:00:00, reached after 7200 s"};
        QTest::newRow("a ramp that does not reach the band within 12 hours is a deviation of its own kind")
            << 0 << 45
            << QStringList{"deviation 2024-03-05 06:00:00 30 h not reached",
                           "ramp 25 -> 55 from 2024-03-05 06:00:00, not reached after 108000 s"};
    }

    void rampsAreNoDeviations()
    {
        QFETCH(int, rampHours);
        QFETCH(int, rampTop);
        QFETCH(QStringList, expected);
        QList<LogLine> rows{row("2024-03-05 00:00|||Programm gestartet")};
        const QDateTime start = at("2024-03-05T00:00:00");
        const int noise[] = {0, 1, -1, 1, 0, -1};
        for (int i = 0; i <= 6 * 36; ++i) {
            const double hours = i / 6.0;
            int setTemp = hours < 6 ? 25 : 55;
            double boiler = 25;
            if (hours >= 6)
                boiler = rampHours > 0 ? 25 + 30 * std::min(1.0, (hours - 6) / rampHours)
                                       : std::min<double>(rampTop, 25 + 10 * (hours - 6));
            if (rampHours > 0 && hours >= 18 && hours < 23)
                boiler = 40;   // the burner failed
            const QDateTime t = start.addSecs(600 * i);
            rows << LogLine{t.date(), t.time(), {}, setTemp, int(boiler) + noise[i % 6]};
        }
        const QDateTime end = start.addSecs(36 * 3600);
        rows << LogLine{end.date(), end.time(), QStringLiteral("Programm beendet"), {}, {}};
        const LogFigures f = logFigures(LogLineList(rows));
        QStringList found;
        for (const OutsideStretch &d : f.deviations.items)
            found << QStringLiteral("deviation %1 %2 h %3").arg(when(d.start)).arg(d.seconds / 3600)
                         .arg(d.notReached ? "not reached" : "fault");
        for (const Ramp &r : f.ramps.items)
            found << QStringLiteral("ramp %1 -> %2 from %3, %4 after %5 s")
                         .arg(r.fromTemp ? QString::number(*r.fromTemp) : QStringLiteral("-")).arg(r.toTemp)
                         .arg(when(r.start), r.reached ? "reached" : "not reached").arg(r.seconds);
        QCOMPARE(found, expected);
    }

    // Long lists keep their first entries and count all of them.
    void listsAreCut()
    {
        QList<LogLine> rows;
        const QDateTime start = at("2024-03-05T00:00:00");
        for (int i = 0; i < 3 * listedMessages; ++i) {
            const QDateTime t = start.addSecs(60 * i);
            rows << LogLine{t.date(), t.time(), i % 3 == 0 ? QStringLiteral("Tür offen") : QString(), 20 + i % 2, 20};
        }
        const LogFigures f = logFigures(LogLineList(rows));
        QCOMPARE(f.messages.count, listedMessages);
        QCOMPARE(f.messages.items.size(), listedMessages);
        QCOMPARE(f.steps.items.size(), listedSteps);
        QCOMPARE(f.steps.count, 3 * listedMessages);
        QCOMPARE(f.steps.more(), 3 * listedMessages - listedSteps);
        QCOMPARE(f.days.first().messageCount, 480);
        QCOMPARE(f.days.first().messages.size(), listedDayMessages);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const platform::RegionalSettings rs = platform::RegionalSettings::german();
        QTest::newRow("under a minute") << durationText(59) << "59 Sek.";
        QTest::newRow("a minute") << durationText(60) << "1 Min.";
        QTest::newRow("hours and minutes") << durationText(5 * 3600 + 30 * 60 + 59) << "5 Std. 30 Min.";
        QTest::newRow("one day, singular") << durationText(86400 + 3599) << "1 Tag 0 Std.";
        QTest::newRow("days and hours") << durationText(7 * 86400 - 60) << "6 Tage 23 Std.";
        QTest::newRow("negative duration") << durationText(-5) << "0 Sek.";
        QTest::newRow("hours with a decimal comma") << hoursText(5400, rs) << "1,5";
        QTest::newRow("mean rounded to one decimal") << meanText(21.66, rs) << "21,7";
        QTest::newRow("share in percent") << percentText(0.875, rs) << "87,5 %";
        QTest::newRow("one set temperature") << setRangeText(20, 20) << "20";
        QTest::newRow("a set change within the day") << setRangeText(20, 25) << "20–25";
        QTest::newRow("no set temperature") << setRangeText(std::nullopt, std::nullopt) << "";
        QTest::newRow("date and time") << dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 5), Qt::UTC), rs)
                                       << "05.03.2024 07:05:00";
        const QDateTime from(QDate(2024, 3, 9), QTime(10, 11), Qt::UTC);
        QTest::newRow("a period within a day") << periodText(from, from.addSecs(16560), rs)
                                               << "09.03.2024 10:11:00 – 14:47:00, 4 Std. 36 Min.";
        QTest::newRow("a period over midnight") << periodText(from, from.addSecs(86400), rs)
                                                << "09.03.2024 10:11:00 – 10.03.2024 10:11:00, 1 Tag 0 Std.";
        QTest::newRow("a deviation below the band")
            << deviationText(OutsideStretch{from, 3600, 12, 30, true, false}, rs)
            << "09.03.2024 10:11:00 – 11:11:00, 1 Std. 0 Min., tiefster Kesselwert 12 °C";
        QTest::newRow("a deviation above the band")
            << deviationText(OutsideStretch{from, 1800, 52, 60, false, true}, rs)
            << "09.03.2024 10:11:00 – 10:41:00, 30 Min., höchster Kesselwert 60 °C";
        LogFigures run;
        run.start = from;
        run.durationSeconds = 12000;
        QTest::newRow("program and run") << programAndRunText(14, run) << "Programm: 14 Tage; Lauf: 3 Std. 20 Min.";
        QTest::newRow("run without a known program") << programAndRunText(std::nullopt, run) << "Lauf: 3 Std. 20 Min.";
        QTest::newRow("no interruption") << interruptionsSumText(run) << "keine";
        run.sampledSeconds = 12000;
        QTest::newRow("never outside the band") << longestOutsideText(run, rs) << "keine";
        QTest::newRow("the rest of a list") << moreText(9998) << "… und 9998 weitere";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

TARV_TEST_GUILESS_MAIN(TestLogFigures)
#include "test_log_figures.moc"
