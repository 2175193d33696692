// A log's lines held packed give back every line as it went in.
#include "core/common/log_line.h"

#include <QtTest>

#include <limits>

// Registering LogLine lets it be a QTest data column.
Q_DECLARE_METATYPE(core::common::LogLine)

class TestLogLine : public QObject {
    Q_OBJECT
private slots:
    // The rows cover absent temperatures, zero, the int extremes, null and empty messages, invalid
    // date and time, and the widest valid dates.
    void roundTrip_data()
    {
        QTest::addColumn<core::common::LogLine>("line");
        const QDate day(2024, 3, 5);
        const QTime time(14, 31, 7, 250);
        const int low = std::numeric_limits<int>::min();
        const int high = std::numeric_limits<int>::max();
        QTest::newRow("sample") << core::common::LogLine{day, time, {}, 40, 39};
        QTest::newRow("sample without boiler temperature") << core::common::LogLine{day, time, {}, 40, std::nullopt};
        // A temperature of 0 must come back as a value, not as absent.
        QTest::newRow("temperatures of 0 are values") << core::common::LogLine{day, time, {}, 0, 0};
        QTest::newRow("the widest temperatures") << core::common::LogLine{day, time, {}, low, high};
        QTest::newRow("message") << core::common::LogLine{day, time, QStringLiteral("Störung Brenner"), {}, {}};
        // QLatin1String("") yields an empty but non-null QString; the check on nullness below
        // requires that difference to survive.
        QTest::newRow("empty, not null message") << core::common::LogLine{day, time, QLatin1String(""), {}, {}};
        QTest::newRow("neither date nor time") << core::common::LogLine{{}, {}, QStringLiteral("x"), {}, {}};
        QTest::newRow("midnight and the first day") << core::common::LogLine{QDate(1, 1, 1), QTime(0, 0), {}, 1, 1};
        QTest::newRow("the last millisecond") << core::common::LogLine{QDate(9999, 12, 31), QTime(23, 59, 59, 999), {}, 1, {}};
    }

    void roundTrip()
    {
        QFETCH(core::common::LogLine, line);
        // Among other lines, so that a message's place is not simply the first.
        const core::common::LogLine other{QDate(2020, 1, 1), QTime(8, 0), QStringLiteral("Programm gestartet"), {}, {}};
        core::common::LogLineList list;
        list.append(other);
        list.append(line);
        list.append(other);
        QCOMPARE(list.size(), 3);
        // The line is rebuilt from the list's storage, so every field is compared separately
        // against the original.
        const core::common::LogLine back = list.at(1);
        QCOMPARE(back.date, line.date);
        QCOMPARE(back.time, line.time);
        QCOMPARE(back.message, line.message);
        QCOMPARE(back.message.isNull(), line.message.isNull());
        QCOMPARE(back.setTemp, line.setTemp);
        QCOMPARE(back.boilerTemp, line.boilerTemp);
        // The neighbours must come back unchanged as well, so storing the middle line does not
        // disturb them.
        QVERIFY(list.at(0) == other && list.at(2) == other);
    }
};

QTEST_GUILESS_MAIN(TestLogLine)
#include "test_log_line.moc"
