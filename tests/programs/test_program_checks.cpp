// The program checks: which sequences, day counts and temperatures are named as looking wrong.
#include "core/programs/program_checks.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using Kind = core::programs::ProgramFinding::Kind;

namespace {

// Findings as "kind" or "kind@item", in order, joined by " ".
QString summary(const QList<core::programs::ProgramFinding> &findings)
{
    // The labels exist only to compare against the expected column. A kind missing from this table
    // comes out as an empty QString from value(), so every kind that can be reported needs an
    // entry here.
    static const QHash<Kind, QString> names{{Kind::NoName, "no name"},
                                            {Kind::NoSequence, "no sequence"},
                                            {Kind::NotWholeNumber, "not whole"},
                                            {Kind::TemperatureOutOfRange, "temperature"},
                                            {Kind::DaysAndTemperaturesDiffer, "count"},
                                            {Kind::NoDays, "no days"},
                                            {Kind::DaysOutOfRange, "days"},
                                            {Kind::NoEndTemperature, "no end"},
                                            {Kind::EndTemperatureOutOfRange, "end"}};
    QStringList parts;
    // An item above zero ties the finding to a sequence position counted from 1, so
    // "25,30,50,4035,25" reports "temperature@4". Findings about the name, days, count or end
    // carry no item and print as the bare label.
    for (const core::programs::ProgramFinding &f : findings)
        parts << (f.item > 0 ? QStringLiteral("%1@%2").arg(names.value(f.kind)).arg(f.item) : names.value(f.kind));
    // Single spaces keep the result comparable to the data rows. No findings give an empty string,
    // which is the expected value of every plausible row.
    return parts.join(QLatin1Char(' '));
}

// Turns an edit field's text into the optional value that ProgramValues holds. Empty text stands
// for a cleared field and gives nullopt. Any other text goes through QString::toInt, so "-3" gives
// -3 and "400" gives 400.
std::optional<int> number(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text.toInt();
}

} // namespace

// Checks programFindings and findingsText on hand-made ProgramValues, and sequenceItems on raw
// sequences. No database or file is involved.
class TestProgramChecks : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the four fields as typed text plus the expected summary, where an empty
    // summary means no finding. The rows mark the edges: temperatures 5 and 90 pass while 4 and 91
    // do not, and 365 days pass while 0, 366 and -3 do not.
    void findings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plausible") << "Estrich A" << "3" << "20,25,30" << "20" << "";
        QTest::newRow("blanks around commas are fine") << "A" << "3" << " 20 , 25,\t30 " << "20" << "";
        QTest::newRow("range edges") << "A" << "2" << "5,90" << "90" << "";
        // Builds 365 items of "5" so that the item count matches the largest accepted day count.
        QTest::newRow("most days") << "A" << "365" << QStringList(365, "5").join(',') << "5" << "";
        // "4035" is a whole number, so the run-together slip shows up only through the range
        // check. There are still five items for five days, so no count finding follows.
        QTest::newRow("slip: two items run together") << "A" << "5" << "25,30,50,4035,25" << "25" << "temperature@4";
        // "35 25" is one item that is not whole. Four items for four days leave the count
        // untouched.
        QTest::newRow("slip: a blank for a comma") << "A" << "4" << "25,25,30,35 25" << "25" << "not whole@4";
        QTest::newRow("empty item") << "A" << "3" << "25,,30" << "25" << "not whole@2";
        // The trailing comma makes an empty third item. That keeps three items for three days and
        // reports item 3.
        QTest::newRow("trailing comma") << "A" << "3" << "25,30," << "25" << "not whole@3";
        QTest::newRow("decimal comma typed as point") << "A" << "2" << "25.5,30" << "25" << "not whole@1";
        QTest::newRow("letters") << "A" << "2" << "25,3O" << "25" << "not whole@2";
        QTest::newRow("hexadecimal is no temperature") << "A" << "2" << "0x1A,$1A" << "25" << "not whole@1 not whole@2";
        QTest::newRow("lone sign") << "A" << "2" << "-,+" << "25" << "not whole@1 not whole@2";
        // A leading "+" or "-" is accepted as part of a whole number. So "-3" fails only on range,
        // and "+20" passes.
        QTest::newRow("signed numbers are whole") << "A" << "2" << "+20,-3" << "25" << "temperature@2";
        QTest::newRow("below the range") << "A" << "2" << "4,5" << "25" << "temperature@1";
        QTest::newRow("above the range") << "A" << "2" << "90,91" << "25" << "temperature@2";
        // A value beyond int range is reported as out of range, not as "not whole".
        QTest::newRow("beyond the integer range") << "A" << "1" << "99999999999" << "25" << "temperature@1";
        QTest::newRow("other digits than 0 to 9") << "A" << "1" << QString::fromUtf8("٢٥") << "25" << "not whole@1";
        QTest::newRow("empty name and sequence") << "" << "5" << "" << "25" << "no name no sequence";
        QTest::newRow("blank name and sequence") << "  " << "5" << "  " << "25" << "no name no sequence";
        // Empty days and an empty sequence give "no days" and "no sequence". With the day count
        // missing, no count finding is added.
        QTest::newRow("as Neues Programm leaves it") << "Neues Aufheizprogramm" << "" << "" << "25" << "no days no sequence";
        QTest::newRow("no days") << "A" << "0" << "20" << "20" << "days";
        QTest::newRow("too many days") << "A" << "366" << "20" << "20" << "days";
        QTest::newRow("negative days") << "A" << "-3" << "20" << "20" << "days";
        QTest::newRow("end temperature missing") << "A" << "1" << "20" << "" << "no end";
        QTest::newRow("end temperature too high") << "A" << "1" << "20" << "250" << "end";
        QTest::newRow("end temperature negative") << "A" << "1" << "20" << "-5" << "end";
        // 13 values against 14 days give a single "count" finding without an item.
        QTest::newRow("a value fewer than days") << "A" << "14" << "20,22,24,26,28,30,32,34,36,38,40,42,44" << "20" << "count";
        QTest::newRow("a value more than days") << "A" << "2" << "20,25,30" << "20" << "count";
        // The slip splits "25,25,30,35 25" into four items for five days, so both the item finding
        // and the count finding appear, item findings first.
        QTest::newRow("a slip is also counted") << "A" << "5" << "25,25,30,35 25" << "25" << "not whole@4 count";
        // Once days are out of range, the item count (1 against 400) is not compared, so "days"
        // stands alone.
        QTest::newRow("days beyond the range: not counted again") << "A" << "400" << "20" << "20" << "days";
        // The order follows the fields: name, days, each sequence item by position, then the end
        // temperature. No "count" appears here, because 400 days are already out of range.
        QTest::newRow("everything at once, in field order")
            << "" << "400" << "20,x,95" << "1" << "no name days not whole@2 temperature@3 end";
    }

    // Besides the kinds and items, every finding must carry a message that is non-empty and ends
    // with a full stop.
    void findings()
    {
        QFETCH(QString, name);
        QFETCH(QString, days);
        QFETCH(QString, sequence);
        QFETCH(QString, end);
        QFETCH(QString, expected);
        const core::programs::ProgramValues program{name, number(days), sequence, number(end)};
        const QList<core::programs::ProgramFinding> found = core::programs::programFindings(program);
        QCOMPARE(summary(found), expected);
        for (const core::programs::ProgramFinding &f : found)
            QVERIFY2(!f.text.isEmpty() && f.text.endsWith(QLatin1Char('.')), qPrintable(f.text));
    }

    // The message names the item and what was typed, so that the user finds the slip.
    void messagesNameTheItem()
    {
        // Four items for four days, so only the item findings remain. Item 2 is not whole and item
        // 4 is out of range.
        const auto found = core::programs::programFindings({QStringLiteral("A"), 4, QStringLiteral("25,35 25,50,4035"), 25});
        // Each message gets the prefix and quotes the item exactly as typed, including its inner
        // blank. Lines are joined by "\n" with no newline after the last one.
        QCOMPARE(core::programs::findingsText(found, QStringLiteral("- ")),
                 QStringLiteral("- Temperatur 2 „35 25“ ist keine ganze Zahl.\n"
                                "- Temperatur 4 „4035“ liegt nicht zwischen 5 und 90 °C."));
    }

    // The count finding says both numbers, as the user reads them in the editor.
    void countFindingNamesBoth()
    {
        // Thirteen "20" items against 14 days. Called without a prefix, findingsText returns the
        // bare sentence with both numbers.
        const auto found = core::programs::programFindings({QStringLiteral("A"), 14, QStringList(13, "20").join(','), 25});
        QCOMPARE(core::programs::findingsText(found), QStringLiteral("14 Tage, aber 13 Temperaturen: je Tag gehört eine Temperatur dazu."));
    }

    // A sequence full of slips still gives a question that fits on the screen.
    void manyFindingsAreCounted()
    {
        // Five "x" items for five days give five "not whole" findings and no count finding.
        const auto found = core::programs::programFindings({QStringLiteral("A"), 5, QStringLiteral("x,x,x,x,x"), 25});
        QCOMPARE(found.size(), 5);
        // With a limit of 2, the first two findings are listed and the remaining 5 − 2 = 3 are
        // summed up in one final line that carries the same prefix.
        QCOMPARE(core::programs::findingsText(found, QStringLiteral("• "), 2),
                 QStringLiteral("• Temperatur 1 „x“ ist keine ganze Zahl.\n• Temperatur 2 „x“ ist keine ganze Zahl.\n"
                                "• … und 3 weitere."));
        // With a limit of 5, all five findings fit, so there are five lines joined by four
        // newlines and no summary line. The empty braces give no prefix.
        QCOMPARE(core::programs::findingsText(found, {}, 5).count(QLatin1Char('\n')), 4);
    }

    // Each expected value is listed in sequence order, with "-" standing for an item that has no
    // value.
    void items_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("values");   // "-" for an item that is no number
        // An empty sequence yields no items at all, not a single empty item.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one") << "20" << "20";
        QTest::newRow("blanks") << " 20 ,25 " << "20 25";
        // Empty and non-numeric items are still items: "20,,x,30" gives four, two of them without
        // a value.
        QTest::newRow("gaps") << "20,,x,30" << "20 - - 30";
        // 2147483648 is one past the largest int, so the item gets no value instead of a wrapped
        // one.
        QTest::newRow("overflow is no value") << "20,2147483648" << "20 -";
        // The smallest int, -2147483648, still reads as a value.
        QTest::newRow("lowest integer") << "-2147483648" << "-2147483648";
    }

    void items()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, values);
        QStringList got;
        for (const core::programs::SequenceItem &item : core::programs::sequenceItems(sequence))
            got << (item.value ? QString::number(*item.value) : QStringLiteral("-"));
        QCOMPARE(got.join(QLatin1Char(' ')), values);
    }
};

TARV_TEST_GUILESS_MAIN(TestProgramChecks)
#include "test_program_checks.moc"
