// The line rules of device logs, without a database: lines in, rows and the first failure out.
#include "core/import/log_parser.h"
#include "tests/support/regional_fixtures.h"
#include "tests/import/log_lines.h"
#include "tests/support/test_main.h"

#include <QTest>

// Registers RegionalSettings with Qt's meta-type system, so that
// QTest::addColumn<RegionalSettings> and QFETCH in regionalSettingsAndToday can carry it in a data
// row.
Q_DECLARE_METATYPE(platform::RegionalSettings)

namespace {

using platform::RegionalSettings;

// A fixed day is passed as parseLogText's today, so that two-digit and missing years resolve the
// same on every run. regionalSettingsAndToday supplies its own day per row.
const QDate today(2026, 3, 1);

// "H serial|start|program", then one "L date|time|..." per row (a sample's
// temperatures, or a message in quotes), then "E end date" and "! failure".
QStringList rowsOf(const core::import::ParsedLog &log)
{
    QStringList rows;
    // The H row appears only when the parser produced a header. A bad start date or a missing
    // program name therefore leaves no H row at all, only the failure.
    if (log.header) {
        rows << QStringLiteral("H %1|%2|%3")
                    .arg(log.header->boilerSerial, log.header->startDate.toString(Qt::ISODate), log.header->programName);
    }
    for (int i = 0; i < log.lines.size(); ++i) {
        const core::common::LogLine line = log.lines.at(i);
        // A line is a sample when setTemp is set. boilerTemp may still be unset and then prints as
        // nothing after the bar, as in "20|". Any other line shows its message in single quotes,
        // so an empty message still gives a visible "''".
        const QString values = line.setTemp
            ? QStringLiteral("%1|%2").arg(*line.setTemp).arg(line.boilerTemp ? QString::number(*line.boilerTemp) : QString())
            : QStringLiteral("'%1'").arg(line.message);
        // Dates and times print in ISO form, so expected rows do not depend on the settings used
        // to parse. For example, "5/24/2018" under US settings and "24.05.2018" under German
        // settings both give "2018-05-24".
        rows << QStringLiteral("L %1|%2|%3").arg(line.date.toString(Qt::ISODate), line.time.toString(Qt::ISODate), values);
    }
    // The E row appears only when the end line was read fully. A failure in the end line therefore
    // leaves no E row, and the failure row comes last.
    if (log.endDate)
        rows << QStringLiteral("E ") + log.endDate->toString(Qt::ISODate);
    if (log.failure)
        rows << QStringLiteral("! ") + *log.failure;
    return rows;
}

using testimport::endLine;
using testimport::header;
using testimport::logFile;

// headerRow and startRow are what testimport::header yields under German settings. The header's
// last field becomes the first message row. endRows is what endLine yields: a message row plus the
// end date.
const QString headerRow = QStringLiteral("H SN-4711|2018-05-24|Estrich 7");
const QString startRow = QStringLiteral("L 2018-05-24|14:30:00|'Start'");
const QString endRows = QStringLiteral("L 2018-05-25|08:00:00|'Ende'\nE 2018-05-25");

// The rows with the header's in front.
QStringList logRows(const QString &rows)
{
    // Splitting with SkipEmptyParts means logRows("") gives only the header's two rows. It also
    // lets callers pass several rows joined by '\n' in one string.
    return (headerRow + QLatin1Char('\n') + startRow + QLatin1Char('\n') + rows).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestLogParser : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a log text with the rows that rowsOf must give after parsing it with German
    // settings and the fixed day.
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");

        // Kinds of line: the first is the header, the last of two or more the end line.
        QTest::newRow("empty text") << "" << QStringList{};
        QTest::newRow("header only: no end date") << header << logRows("");
        QTest::newRow("header and end") << logFile({header, endLine}) << logRows(endRows);
        QTest::newRow("entries between")
            << logFile({header, "24.05.2018;14:31;20C;18C", "24.05.2018;14:32;Heizen", endLine})
            << logRows("L 2018-05-24|14:31:00|20|18\nL 2018-05-24|14:32:00|'Heizen'\n" + endRows);
        // One trailing CRLF closes the last line without starting a new one. Compare "two final
        // breaks", where the second break makes an empty end line that fails.
        QTest::newRow("a final break ends the last line")
            << logFile({header, endLine}) + "\r\n" << logRows(endRows);
        // A lone CR and a lone LF each end a line, just as CRLF does.
        QTest::newRow("CR and LF breaks") << header + "\r" + endLine + "\n" << logRows(endRows);
        QTest::newRow("surplus fields passed over")
            << logFile({header + ";x", "24.05.2018;14:31;20C;18C;y", endLine + ";z"})
            << logRows("L 2018-05-24|14:31:00|20|18\n" + endRows);
        // A quoted field may hold the separator, and a doubled quote inside quotes reads as one
        // quote: "P ""7""" becomes P "7".
        QTest::newRow("quoted fields")
            << logFile({"\"SN;1\";24.05.2018;14:30;\"P \"\"7\"\"\";S", "24.05.2018;14:31;\"a;b\"", endLine})
            << QStringList{"H SN;1|2018-05-24|P \"7\"", "L 2018-05-24|14:30:00|'S'", "L 2018-05-24|14:31:00|'a;b'",
                           "L 2018-05-25|08:00:00|'Ende'", "E 2018-05-25"};
        // The serial is cut to 20 characters. Program name, header message and entry message are
        // cut to 128 each: 130 Ps, 129 Ms and 200 Ns all become 128.
        QTest::newRow("text cut to its field's size")
            << logFile({QString(25, 'S') + ";24.05.2018;14:30;" + QString(130, 'P') + ";" + QString(129, 'M'),
                     "24.05.2018;14:31;" + QString(200, 'N'), endLine})
            << QStringList{"H " + QString(20, 'S') + "|2018-05-24|" + QString(128, 'P'),
                           "L 2018-05-24|14:30:00|'" + QString(128, 'M') + "'",
                           "L 2018-05-24|14:31:00|'" + QString(128, 'N') + "'", "L 2018-05-25|08:00:00|'Ende'",
                           "E 2018-05-25"};

        // Field 2 without its capital Cs: an integer is a sample, anything else a message.
        const auto entry = [](const QString &fields) { return logFile({header, "24.05.2018;14:31;" + fields, endLine}); };
        // entry puts the given fields after the date and time 24.05.2018;14:31, between header and
        // endLine. entryRows expects that line's row between the start rows and endRows.
        const auto entryRows = [](const QString &values) { return logRows("L 2018-05-24|14:31:00|" + values + "\n" + endRows); };
        QTest::newRow("sample") << entry("20C;18C") << entryRows("20|18");
        QTest::newRow("sample without C") << entry("20;18") << entryRows("20|18");
        // Every capital C is removed before the integer test, so "2C0" reads as 20 and "1C8" as
        // 18.
        QTest::newRow("C inside the digits") << entry("2C0;1C8") << entryRows("20|18");
        QTest::newRow("negative, blanks before") << entry(" -5C; 7C") << entryRows("-5|7");
        // The integer reading accepts the "$" and "0x" hex prefixes. "$1AC" loses its C to become
        // "$1A", which is 26, and "0x1F" is 31.
        QTest::newRow("hexadecimal") << entry("$1AC;0x1F") << entryRows("26|31");
        QTest::newRow("empty boiler temperature") << entry("20C;") << entryRows("20|");
        // A boiler field that is empty once its Cs are removed leaves boilerTemp unset instead of
        // failing.
        QTest::newRow("boiler temperature of Cs only") << entry("20C;CC") << entryRows("20|");
        // Only capital Cs are removed, so the degree sign stays and field 2 is no integer. The
        // whole field 2 then becomes the message, as written, and field 3 is not looked at.
        QTest::newRow("degree sign: message") << entry("20°C;18C") << entryRows("'20°C'");
        QTest::newRow("small c: message") << entry("20c;18C") << entryRows("'20c'");
        QTest::newRow("blank after the digits: message") << entry("20 C;18C") << entryRows("'20 C'");
        QTest::newRow("C only: message, C kept") << entry("C;18C") << entryRows("'C'");
        QTest::newRow("empty field 2: empty message") << entry(";18C") << entryRows("''");
        QTest::newRow("message needs no field 3") << entry("Heizen") << entryRows("'Heizen'");
        // 2147483648 is one more than the largest signed 32-bit value, so it fails the integer
        // test and the field is kept as a message.
        QTest::newRow("beyond 32 bits: message") << entry("2147483648C;1") << entryRows("'2147483648C'");

        // The first failure ends the reading: rows complete before it stay,
        // the one being filled is not there, no later line is read.
        QTest::newRow("empty header line") << logFile({"", endLine}) << QStringList{"! List index out of bounds (0)"};
        // The header row holds serial, start date and program name from fields 0, 1 and 3, and it
        // is complete before the time (field 2) and the message (field 4) are read. So a two-field
        // header fails at index 3 with no H row, while a four-field one fails at 4 after its H
        // row.
        QTest::newRow("header without its time: nothing")
            << logFile({"SN;24.05.2018", endLine}) << QStringList{"! List index out of bounds (3)"};
        QTest::newRow("header start date: nothing")
            << logFile({"SN;2018-05-24;14:30;P;S", endLine}) << QStringList{"! '2018-05-24' is not a valid date"};
        QTest::newRow("header without message: header row only")
            << logFile({"SN;24.05.2018;14:30;P", endLine}) << QStringList{"H SN|2018-05-24|P", "! List index out of bounds (4)"};
        QTest::newRow("header start time: header row only")
            << logFile({"SN;24.05.2018;25:00;P;S", endLine}) << QStringList{"H SN|2018-05-24|P", "! '25:00' is not a valid time"};
        // 31 February is no date. Reading stops there, so the valid "Heizen" line after it is
        // never reached.
        QTest::newRow("entry date")
            << logFile({header, "31.02.2018;14:31;20C;18C", "24.05.2018;14:32;Heizen", endLine})
            << logRows("! '31.02.2018' is not a valid date");
        // The colon in entry's time is swapped for a dot, so the line fails at its time before
        // field 2 is examined.
        QTest::newRow("entry time") << entry("x").replace("14:31", "14.31") << logRows("! '14.31' is not a valid time");
        QTest::newRow("entry of two fields")
            << logFile({header, "24.05.2018;14:31", endLine}) << logRows("! List index out of bounds (2)");
        // A sample needs field 3; a message does not, as "message needs no field 3" shows.
        QTest::newRow("sample without boiler temperature")
            << entry("20C") << logRows("! List index out of bounds (3)");
        // The field name in this message, leading blank included, comes from the parser as
        // written.
        QTest::newRow("boiler temperature no integer: the field's message")
            << entry("20C;18.5C") << logRows("! '18.5' is not a valid integer value for field ' Kesseltemperatur (°C)'");
        // The sample before the empty line keeps its row. The empty line fails at field 0, and
        // endLine is never read.
        QTest::newRow("empty entry line")
            << logFile({header, "24.05.2018;14:31;20C;18C", "", endLine})
            << logRows("L 2018-05-24|14:31:00|20|18\n! List index out of bounds (0)");
        // Two trailing CRLFs leave an empty last line. That empty line becomes the end line and
        // fails, so endLine gives only an L row and no end date is set.
        QTest::newRow("two final breaks: an empty end line")
            << logFile({header, endLine}) + "\r\n\r\n" << logRows("L 2018-05-25|08:00:00|'Ende'\n! List index out of bounds (0)");
        // The end date comes from the last line's date. When that date fails, the line gives
        // neither an L row nor an E row.
        QTest::newRow("end date: no end date")
            << logFile({header, "xx;08:00;Ende"}) << logRows("! 'xx' is not a valid date");
        QTest::newRow("end line without message")
            << logFile({header, "25.05.2018;08:00"}) << logRows("! List index out of bounds (2)");
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        // Every row parses with German settings and the fixed day, then compares the rendered rows
        // as a whole list, order included.
        QCOMPARE(rowsOf(core::import::parseLogText(text, RegionalSettings::german(), today)), rows);
    }

    // Dates and times follow the settings given; a short year lies within 50
    // years before and 49 after the given day.
    void regionalSettingsAndToday_data()
    {
        QTest::addColumn<RegionalSettings>("settings");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        // US settings read month/day/year dates and 12-hour times with AM/PM. "2:30 PM" becomes
        // 14:30:00.
        QTest::newRow("US order and marker")
            << testsupport::usRegionalSettings() << today << logFile({"SN;5/24/2018;2:30 PM;P;S", "5/25/2018;8:00:05 AM;E"})
            << QStringList{"H SN|2018-05-24|P", "L 2018-05-24|14:30:00|'S'", "L 2018-05-25|08:00:05|'E'", "E 2018-05-25"};
        // A German-order date fails under US settings before the header row is complete, so only
        // the failure remains.
        QTest::newRow("German date under US settings")
            << testsupport::usRegionalSettings() << today << logFile({"SN;24.05.2018;14:30;P;S", endLine})
            << QStringList{"! '24.05.2018' is not a valid date"};
        // With today 2026-03-01, "76" falls 50 years before and gives 1976, while "75" falls 49
        // years after and gives 2075.
        QTest::newRow("short years around today")
            << RegionalSettings::german() << today << logFile({"SN;24.05.76;14:30;P;S", "25.05.75;08:00;E"})
            << QStringList{"H SN|1976-05-24|P", "L 1976-05-24|14:30:00|'S'", "L 2075-05-25|08:00:00|'E'", "E 2075-05-25"};
        // A date without a year takes the given day's year, 2019 here, whether it has a trailing
        // dot ("24.05.") or not ("25.05").
        QTest::newRow("no year: today's")
            << RegionalSettings::german() << QDate(2019, 1, 1) << logFile({"SN;24.05.;14:30;P;S", "25.05;08:00;E"})
            << QStringList{"H SN|2019-05-24|P", "L 2019-05-24|14:30:00|'S'", "L 2019-05-25|08:00:00|'E'", "E 2019-05-25"};
    }
    void regionalSettingsAndToday()
    {
        QFETCH(RegionalSettings, settings);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsOf(core::import::parseLogText(text, settings, today)), rows);
    }
};

TARV_TEST_GUILESS_MAIN(TestLogParser)
#include "test_log_parser.moc"
