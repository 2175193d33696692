// Regional conversions of dates, times and integers, and the display pictures.
#include "core/common/conversions.h"
#include "core/common/error.h"
#include "tests/support/regional_fixtures.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using platform::RegionalSettings;

// Registering these types lets the QTest data columns below carry them inside QVariant, as the
// optional integer results and the regional settings rows do.
Q_DECLARE_METATYPE(std::optional<qint32>)
Q_DECLARE_METATYPE(platform::RegionalSettings)

namespace {

// A fixed "today" keeps the expectations stable: rows with only day and month take its year 2026,
// and two-digit years are placed relative to it.
const QDate today(2026, 12, 12);

} // namespace

// Each slot ending in _data fills a table of named rows, and QTest then runs the slot of the same
// name once per row, fetching the columns with QFETCH.
class TestConversions : public QObject {
    Q_OBJECT
private slots:
    void germanDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");   // invalid: does not convert
        QTest::newRow("full") << "24.05.2018" << QDate(2018, 5, 24);
        QTest::newRow("single digits") << "1.2.2018" << QDate(2018, 2, 1);
        // The missing year comes from today, so 24.05 becomes 24 May 2026.
        QTest::newRow("two numbers: current year") << "24.05" << QDate(2026, 5, 24);
        QTest::newRow("two numbers, trailing separator") << "24.05." << QDate(2026, 5, 24);
        QTest::newRow("trailing separator") << "24.05.2018." << QDate(2018, 5, 24);
        QTest::newRow("blanks around the parts") << "  24 . 05 . 2018  " << QDate(2018, 5, 24);
        // The two-digit year 18 is taken as 2018, eight years before 2026.
        QTest::newRow("two-digit year, 8 years back") << "24.05.18" << QDate(2018, 5, 24);
        QTest::newRow("two-digit year, 50 before") << "1.1.76" << QDate(1976, 1, 1);
        // With today in 2026, 1975 would lie 51 years back, beyond the 50 the previous row allows,
        // so the year is expected one century later, in 2075.
        QTest::newRow("two-digit year, 51 before is 49 after") << "1.1.75" << QDate(2075, 1, 1);
        // A single digit is read like a two-digit year: 5 lies 21 years before 2026 and becomes
        // 2005.
        QTest::newRow("one-digit year") << "1.1.5" << QDate(2005, 1, 1);
        QTest::newRow("three-digit year is taken as is") << "1.1.999" << QDate(999, 1, 1);
        QTest::newRow("leading zeros") << "0024.0005.2018" << QDate(2018, 5, 24);
        QTest::newRow("leap day") << "29.02.2024" << QDate(2024, 2, 29);
        // These rows expect day, month and year separated by dots from the current settings, so a
        // year-first text with hyphens does not convert.
        QTest::newRow("ISO order") << "2018-05-24" << QDate();
        QTest::newRow("no leap day") << "29.02.2023" << QDate();
        QTest::newRow("month 13") << "01.13.2018" << QDate();
        QTest::newRow("day 0") << "00.05.2018" << QDate();
        QTest::newRow("one number") << "24" << QDate();
        QTest::newRow("two trailing separators") << "24.05.2018.." << QDate();
        QTest::newRow("four numbers") << "24.05.2018.1" << QDate();
        QTest::newRow("text after") << "24.05.2018x" << QDate();
        QTest::newRow("sign") << "+24.05.2018" << QDate();
        QTest::newRow("five-digit year") << "24.05.20180" << QDate();
        // Only spaces count as blanks around the parts; a leading tab makes the text fail.
        QTest::newRow("tab is no blank") << "\t24.05.2018" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("separator only") << "." << QDate();
    }
    void germanDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // Unlike the other slots, this one uses the platform's current settings rather than
        // settings passed in.
        const auto rs = platform::currentRegionalSettings();
        const auto date = core::common::tryTextToDate(text, rs, today);
        // A failing row is checked twice: the optional variant must return nothing, and the
        // throwing variant must raise an Error whose text quotes the input.
        if (!expected.isValid()) {
            QVERIFY(!date);
            try {
                core::common::textToDate(text, rs, today);
                QFAIL("no error");
            } catch (const core::common::Error &e) {
                QCOMPARE(e.text(), QStringLiteral("'%1' is not a valid date").arg(text));
            }
            return;
        }
        QVERIFY(date);
        QCOMPARE(*date, expected);
        // On success the throwing variant must agree with the optional one.
        QCOMPARE(core::common::textToDate(text, rs, today), expected);
    }

    void otherDateOrders_data()
    {
        QTest::addColumn<RegionalSettings>("rs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // Under the US settings the order is month, day, year with slashes.
        QTest::newRow("month-day-year") << testsupport::usRegionalSettings() << "5/24/2018" << QDate(2018, 5, 24);
        QTest::newRow("month-day, current year") << testsupport::usRegionalSettings() << "5/24" << QDate(2026, 5, 24);
        QTest::newRow("German text under US settings") << testsupport::usRegionalSettings() << "24.05.2018" << QDate();
        QTest::newRow("year-month-day") << testsupport::isoRegionalSettings() << "2018-05-24" << QDate(2018, 5, 24);
        // The short year 18 goes through the same window as in the German rows and becomes 2018.
        QTest::newRow("year-month-day, short year") << testsupport::isoRegionalSettings() << "18-5-24" << QDate(2018, 5, 24);
        // With only two numbers the ISO order drops the year first, leaving month then day, and
        // the year comes from today.
        QTest::newRow("two numbers are month-day") << testsupport::isoRegionalSettings() << "05-24" << QDate(2026, 5, 24);
    }
    void otherDateOrders()
    {
        QFETCH(RegionalSettings, rs);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto date = core::common::tryTextToDate(text, rs, today);
        // Mapping an empty result to an invalid date lets one comparison cover both the converting
        // and the failing rows.
        QCOMPARE(date.value_or(QDate()), expected);
    }

    void times_data()
    {
        QTest::addColumn<RegionalSettings>("rs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");   // invalid: does not convert
        const auto de = RegionalSettings::german();
        const auto us = testsupport::usRegionalSettings();
        QTest::newRow("hours and minutes") << de << "14:30" << QTime(14, 30);
        QTest::newRow("with seconds") << de << "14:30:15" << QTime(14, 30, 15);
        // Milliseconds follow the seconds after the regional decimal separator, a comma under
        // German settings.
        QTest::newRow("with milliseconds") << de << "14:30:15,250" << QTime(14, 30, 15, 250);
        QTest::newRow("hours only") << de << "7" << QTime(7, 0);
        QTest::newRow("blanks around parts") << de << " 14 : 30 : 15 " << QTime(14, 30, 15);
        QTest::newRow("midnight") << de << "0:00" << QTime(0, 0);
        // An AM or PM marker is accepted even under German settings, before or after the time and
        // in either case.
        QTest::newRow("PM after") << de << "2:30 PM" << QTime(14, 30);
        QTest::newRow("pm, lower case") << de << "2:30pm" << QTime(14, 30);
        QTest::newRow("AM before") << de << "AM 9:05" << QTime(9, 5);
        // With a marker the hour runs from 1 to 12: 12 AM maps to 0 and 12 PM stays 12, so 13 PM
        // and 0 AM are refused below.
        QTest::newRow("12 AM is midnight") << de << "12:00 AM" << QTime(0, 0);
        QTest::newRow("12 PM is noon") << de << "12:00 PM" << QTime(12, 0);
        QTest::newRow("regional marker") << us << "11:59:59 PM" << QTime(23, 59, 59);
        QTest::newRow("hour 24") << de << "24:00" << QTime();
        QTest::newRow("minute 60") << de << "14:60" << QTime();
        QTest::newRow("second 60") << de << "14:30:60" << QTime();
        QTest::newRow("13 PM") << de << "13:00 PM" << QTime();
        QTest::newRow("0 AM") << de << "0:00 AM" << QTime();
        QTest::newRow("two markers") << de << "AM 9:00 PM" << QTime();
        // Milliseconds are only accepted after seconds, and at most 999 of them.
        QTest::newRow("milliseconds without seconds") << de << "14:30,5" << QTime();
        QTest::newRow("milliseconds 1000") << de << "14:30:15,1000" << QTime();
        QTest::newRow("dot is no German decimal separator") << de << "14:30:15.250" << QTime();
        QTest::newRow("trailing separator") << de << "14:30:" << QTime();
        QTest::newRow("text after") << de << "14:30 Uhr" << QTime();
        QTest::newRow("empty") << de << "" << QTime();
        QTest::newRow("sign") << de << "-1:00" << QTime();
    }
    void times()
    {
        QFETCH(RegionalSettings, rs);
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        const auto time = core::common::tryTextToTime(text, rs);
        if (!expected.isValid()) {
            QVERIFY(!time);
            try {
                core::common::textToTime(text, rs);
                QFAIL("no error");
            } catch (const core::common::Error &e) {
                QCOMPARE(e.text(), QStringLiteral("'%1' is not a valid time").arg(text));
            }
            return;
        }
        QVERIFY(time);
        // For times only the optional variant is compared on success.
        QCOMPARE(*time, expected);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint32>>("expected");
        QTest::newRow("digits") << "20" << std::optional<qint32>(20);
        QTest::newRow("leading blanks") << "  20" << std::optional<qint32>(20);
        QTest::newRow("minus") << "-5" << std::optional<qint32>(-5);
        QTest::newRow("plus") << "+5" << std::optional<qint32>(5);
        QTest::newRow("leading zeros") << "007" << std::optional<qint32>(7);
        // A leading dollar sign or 0x/0X marks hexadecimal; the sign goes before the prefix, as in
        // -$10 = -16.
        QTest::newRow("dollar hex") << "$1F" << std::optional<qint32>(31);
        QTest::newRow("0x hex") << "0x1f" << std::optional<qint32>(31);
        QTest::newRow("0X hex") << "0X10" << std::optional<qint32>(16);
        QTest::newRow("negative hex") << "-$10" << std::optional<qint32>(-16);
        QTest::newRow("largest") << "2147483647" << std::optional<qint32>(2147483647);
        // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit an int,
        // so its negation cannot be written as one literal.
        QTest::newRow("smallest") << "-2147483648" << std::optional<qint32>(-2147483647 - 1);
        QTest::newRow("hex largest") << "$7FFFFFFF" << std::optional<qint32>(2147483647);
        QTest::newRow("too large") << "2147483648" << std::optional<qint32>();
        QTest::newRow("too small") << "-2147483649" << std::optional<qint32>();
        // $FFFFFFFF is 4294967295, above the qint32 maximum, and must be refused rather than wrap
        // to -1.
        QTest::newRow("hex beyond range") << "$FFFFFFFF" << std::optional<qint32>();
        QTest::newRow("very long") << "99999999999999999999999" << std::optional<qint32>();
        QTest::newRow("empty") << "" << std::optional<qint32>();
        QTest::newRow("blanks only") << "  " << std::optional<qint32>();
        QTest::newRow("sign only") << "-" << std::optional<qint32>();
        QTest::newRow("dollar only") << "$" << std::optional<qint32>();
        QTest::newRow("0x only") << "0x" << std::optional<qint32>();
        // Blanks are skipped before the number but not after it.
        QTest::newRow("trailing blank") << "20 " << std::optional<qint32>();
        QTest::newRow("blank after sign") << "- 5" << std::optional<qint32>();
        QTest::newRow("decimal point") << "18.5" << std::optional<qint32>();
        QTest::newRow("degree sign") << "20°" << std::optional<qint32>();
        QTest::newRow("small c") << "20c" << std::optional<qint32>();
        // Hex letters need a prefix; without one, 1F is not a number.
        QTest::newRow("hex letters without prefix") << "1F" << std::optional<qint32>();
        // Only ASCII digits count, so other scripts' digits do not convert.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0662\u0660") << std::optional<qint32>();
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint32>, expected);
        // Comparing the optionals checks both whether a value came back and which one.
        QCOMPARE(core::common::tryTextToInt(text), expected);
    }

    void display_data()
    {
        QTest::addColumn<RegionalSettings>("rs");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        const auto de = RegionalSettings::german();
        // These settings copy the German ones and change only the pictures, so the rows isolate
        // how a picture is rendered.
        auto shortPictures = de;
        shortPictures.shortDateFormat = QStringLiteral("d.M.yy");
        shortPictures.longTimeFormat = QStringLiteral("H:m:s");
        auto quoted = de;
        // Text inside single quotes in a picture is copied as it stands.
        quoted.shortDateFormat = QStringLiteral("'Tag' dd/MM/yyyy");
        quoted.longTimeFormat = QStringLiteral("HH'h'mm");
        QTest::newRow("German") << de << "05.03.2018" << "07:04:09";
        QTest::newRow("US") << testsupport::usRegionalSettings() << "3/5/2018" << "7:04:09 AM";
        QTest::newRow("ISO") << testsupport::isoRegionalSettings() << "2018-03-05" << "07:04:09";
        // Single-letter fields carry no zero padding: 5 March 2018 at 07:04:09 shows as 5.3.18 and
        // 7:4:9.
        QTest::newRow("short pictures") << shortPictures << "5.3.18" << "7:4:9";
        QTest::newRow("quoted text") << quoted << "Tag 05/03/2018" << "07h04";
    }
    void display()
    {
        QFETCH(RegionalSettings, rs);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // Day 5 and month 3 differ and all time fields are single digits, so each row shows both
        // the field order and the padding.
        QCOMPARE(core::common::dateToText(QDate(2018, 3, 5), rs), date);
        QCOMPARE(core::common::timeToText(QTime(7, 4, 9), rs), time);
    }

    void twelveHourDisplay()
    {
        const auto us = testsupport::usRegionalSettings();
        // In twelve-hour display hour 0 becomes 12 with AM, and hour 12 stays 12 with PM.
        QCOMPARE(core::common::timeToText(QTime(0, 5, 0), us), QStringLiteral("12:05:00 AM"));
        QCOMPARE(core::common::timeToText(QTime(12, 0, 0), us), QStringLiteral("12:00:00 PM"));
        QCOMPARE(core::common::timeToText(QTime(23, 59, 59), us), QStringLiteral("11:59:59 PM"));
    }

    void displayOfEmptyValues()
    {
        const auto de = RegionalSettings::german();
        // An invalid date or time is shown as a null string, not an error.
        QCOMPARE(core::common::dateToText(QDate(), de), QString());
        QCOMPARE(core::common::timeToText(QTime(), de), QString());
    }

    void displayReadsBack()
    {
        const auto de = RegionalSettings::german();
        const QDate d(2018, 5, 24);
        const QTime t(14, 30, 15);
        // What the display writes must read back to the same value under the same settings.
        QCOMPARE(core::common::textToDate(core::common::dateToText(d, de), de), d);
        QCOMPARE(core::common::textToTime(core::common::timeToText(t, de), de), t);
    }
};

TARV_TEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"
