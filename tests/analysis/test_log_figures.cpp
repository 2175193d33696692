// The figures of small logs: steps, gaps, messages, day boundaries, empty and one-line logs; and their texts.
#include "core/analysis/figure_text.h"
#include "core/analysis/log_figures.h"
#include "tests/common/test_support.h"

#include <QtTest>

using namespace core::analysis;

namespace {

// A row written "yyyy-MM-dd HH:mm[:ss]|set|boiler|message"; an empty part is
// a field without a value, "-" as the date and time part a row without either.
LogRow row(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    LogRow r;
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
        QStringLiteral("messages: %1").arg(messages(f.messages)),
    };
    for (const SetStep &s : f.steps)
        lines << QStringLiteral("step %1 from %2, %3 s, boiler %4").arg(s.setTemp).arg(when(s.start)).arg(s.seconds).arg(boiler(s.boiler));
    for (const DayFigures &d : f.days)
        lines << QStringLiteral("day %1: set %2, boiler %3, in band %4 s, messages: %5")
                     .arg(d.date.toString(Qt::ISODate), range(d.setMin, d.setMax), boiler(d.boiler))
                     .arg(d.secondsInBand)
                     .arg(messages(d.messages));
    return lines;
}

} // namespace

class TestLogFigures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::useGermanSettings(); }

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
        // 3 degrees from the set temperature is still within the band.
        QTest::newRow("steps of the set temperature, with the end row closing the last")
            << QStringList{"2024-03-05 09:55|||Start", "2024-03-05 10:00|20|18|", "2024-03-05 10:30|20|23|",
                           "2024-03-05 11:00|25|21|", "2024-03-05 11:30|25|24|", "2024-03-05 12:00|||Ende"}
            << QStringList{"lines 6, messages 2, during run 0", "run 2024-03-05 09:55:00 to 2024-03-05 12:00:00, 7500 s",
                           "set 20..25, boiler 18/21.50/24", "in band 5400 of 7200 s",
                           "longest outside 1800 s from 2024-03-05 11:00:00", "messages: #0 09:55 Start, #5 12:00 Ende",
                           "step 20 from 2024-03-05 10:00:00, 3600 s, boiler 18/20.50/23",
                           "step 25 from 2024-03-05 11:00:00, 3600 s, boiler 21/22.50/24",
                           "day 2024-03-05: set 20..25, boiler 18/21.50/24, in band 5400 s, messages: #0 09:55 Start, #5 12:00 Ende"};

        // Messages during the run neither end a stretch outside the band nor a
        // step; the time from a message row to the next sample counts for no sample.
        QTest::newRow("messages between samples")
            << QStringList{"2024-03-05 10:00|||Programm gestartet", "2024-03-05 10:00|30|20|", "2024-03-05 10:10|||Tür offen",
                           "2024-03-05 10:20|30|22|", "2024-03-05 10:30|||Störung: Fühler", "2024-03-05 10:40|30|29|",
                           "2024-03-05 10:50|||   ", "2024-03-05 11:00|||Ende"}
            << QStringList{"lines 8, messages 4, during run 2", "run 2024-03-05 10:00:00 to 2024-03-05 11:00:00, 3600 s",
                           "set 30..30, boiler 20/23.67/29", "in band 600 of 1800 s",
                           "longest outside 1800 s from 2024-03-05 10:00:00",
                           "messages: #0 10:00 Programm gestartet, #2 10:10 Tür offen, #4 10:30 Störung: Fühler, #7 11:00 Ende",
                           "step 30 from 2024-03-05 10:00:00, 3600 s, boiler 20/23.67/29",
                           "day 2024-03-05: set 30..30, boiler 20/23.67/29, in band 600 s, messages: #0 10:00 Programm gestartet, "
                           "#2 10:10 Tür offen, #4 10:30 Störung: Fühler, #7 11:00 Ende"};

        // Five silent hours count as one hour of the last sample, and end the stretch outside the band.
        QTest::newRow("a gap counts at most an hour and ends a stretch")
            << QStringList{"2024-03-05 10:00|20|10|", "2024-03-05 10:01|20|10|", "2024-03-05 15:01|20|10|",
                           "2024-03-05 15:02|20|20|", "2024-03-05 15:03|||Ende"}
            << QStringList{"lines 5, messages 1, during run 0", "run 2024-03-05 10:00:00 to 2024-03-05 15:03:00, 18180 s",
                           "set 20..20, boiler 10/12.50/20", "in band 60 of 3780 s",
                           "longest outside 3660 s from 2024-03-05 10:00:00", "messages: #4 15:03 Ende",
                           "step 20 from 2024-03-05 10:00:00, 18180 s, boiler 10/12.50/20",
                           "day 2024-03-05: set 20..20, boiler 10/12.50/20, in band 60 s, messages: #4 15:03 Ende"};

        // The span from 23:30 to 00:30 belongs half to each day.
        QTest::newRow("a day boundary splits a span")
            << QStringList{"2024-03-05 23:30|20|20|", "2024-03-06 00:30|25|25|", "2024-03-06 00:45|25|10|",
                           "2024-03-06 01:00|||Ende"}
            << QStringList{"lines 4, messages 1, during run 0", "run 2024-03-05 23:30:00 to 2024-03-06 01:00:00, 5400 s",
                           "set 20..25, boiler 10/18.33/25", "in band 4500 of 5400 s",
                           "longest outside 900 s from 2024-03-06 00:45:00", "messages: #3 01:00 Ende",
                           "step 20 from 2024-03-05 23:30:00, 3600 s, boiler 20/20.00/20",
                           "step 25 from 2024-03-06 00:30:00, 1800 s, boiler 10/17.50/25",
                           "day 2024-03-05: set 20..20, boiler 20/20.00/20, in band 1800 s, messages: ",
                           "day 2024-03-06: set 25..25, boiler 10/17.50/25, in band 2700 s, messages: #3 01:00 Ende"};

        // Without a set temperature a row counts for messages only; a sample
        // without a boiler temperature counts for the set temperature only; a
        // row without a date or time takes no time; a row earlier than the one
        // before counts nothing.
        QTest::newRow("rows without set, boiler, date or time")
            << QStringList{"2024-03-05 10:00|||Start", "2024-03-05 10:00||99|", "2024-03-05 10:10|20||",
                           "-|40|40|Uhr fehlt", "2024-03-05 10:20|22|21|", "2024-03-05 10:10|22|22|",
                           "2024-03-05 10:30|||Ende"}
            << QStringList{"lines 7, messages 3, during run 1", "run 2024-03-05 10:00:00 to 2024-03-05 10:30:00, 1800 s",
                           "set 20..22, boiler 21/21.50/22", "in band 1200 of 1200 s", "longest outside -",
                           "messages: #0 10:00 Start, #3  Uhr fehlt, #6 10:30 Ende",
                           "step 20 from 2024-03-05 10:10:00, 600 s, boiler -",
                           "step 22 from 2024-03-05 10:20:00, 600 s, boiler 21/21.50/22",
                           "day 2024-03-05: set 20..22, boiler 21/21.50/22, in band 1200 s, messages: #0 10:00 Start, #6 10:30 Ende"};
    }

    void figures()
    {
        QFETCH(QStringList, log);
        QFETCH(QStringList, expected);
        QList<LogRow> rows;
        for (const QString &line : log)
            rows << row(line);
        QCOMPARE(describe(logFigures(rows)), expected);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const platform::RegionalSettings rs = platform::RegionalSettings::german();
        QTest::newRow("under a minute") << durationText(59) << "0 Min.";
        QTest::newRow("hours and minutes") << durationText(5 * 3600 + 30 * 60 + 59) << "5 Std. 30 Min.";
        QTest::newRow("one day, singular") << durationText(86400 + 3599) << "1 Tag 0 Std.";
        QTest::newRow("days and hours") << durationText(7 * 86400 - 60) << "6 Tage 23 Std.";
        QTest::newRow("negative duration") << durationText(-5) << "0 Min.";
        QTest::newRow("hours with a decimal comma") << hoursText(5400, rs) << "1,5";
        QTest::newRow("mean rounded to one decimal") << meanText(21.66, rs) << "21,7";
        QTest::newRow("share in percent") << percentText(0.875, rs) << "87,5 %";
        QTest::newRow("one set temperature") << setRangeText(20, 20) << "20";
        QTest::newRow("a set change within the day") << setRangeText(20, 25) << "20–25";
        QTest::newRow("no set temperature") << setRangeText(std::nullopt, std::nullopt) << "";
        QTest::newRow("date and time") << dateTimeText(QDateTime(QDate(2024, 3, 5), QTime(7, 5), Qt::UTC), rs)
                                       << "05.03.2024 07:05:00";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }
};

QTEST_GUILESS_MAIN(TestLogFigures)
#include "test_log_figures.moc"
