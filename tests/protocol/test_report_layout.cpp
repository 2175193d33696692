// The protocol's layout as laid out: sheets, positions and texts after expansion.
#include "tests/protocol/protocol_fixture.h"
#include "tests/support/test_main.h"

#include "core/report/report_layout.h"
#include "tests/support/test_support.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace core::report;
using namespace protocoltest;

namespace {

// Looks up the sheet's text object by name and returns "<missing>" when there is none. An absent
// object then fails the comparison instead of leading to a null dereference.
QString textOf(const Sheet &sheet, const char *name)
{
    const PlacedText *t = sheet.text(QString::fromLatin1(name));
    return t ? t->text : QStringLiteral("<missing>");
}

// The texts of the placed lines in order, one per wrapped, broken or cut line.
QStringList linesOf(const PlacedText &text)
{
    QStringList lines;
    for (const PlacedLine &l : text.lines)
        lines.append(l.text);
    return lines;
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT

private slots:
    void arialHasAnInstalledFamily();

    void sheetsForLines_data();
    void sheetsForLines();
    void rowsStackBelowTheHeader();
    void coverTexts();
    void multiLineAddressPushesLinesDown();
    void longSiteNameIsCutToItsBox();
    void longMessageIsCutToItsRow();
    void emptyValues();
    void repeatedValuesEachInTheirOwnRow();
    void bracketsThatAreNoExpression();
    void wrapping_data();
    void wrapping();
    void growingObjectsPushOnlyWhatLiesBelowThem();
};

// Resolves "Arial" to an installed family. The font that TextFitter builds from a default FontSpec
// must resolve to that same family, or widths and breaks differ from the design.
void TestReportLayout::arialHasAnInstalledFamily()
{
    // Wrapping and cutting are only right with Arial's metrics: Arial or a metric-compatible family.
    const QString family = resolvedFamily(QStringLiteral("Arial"));
    QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    QCOMPARE(QFontInfo(TextFitter().font(FontSpec{})).family(), family);
}

// Sheets are the cover, one table sheet per 35 lines (at least one), and the chart. For example,
// 71 lines make 35 + 35 + 1, so three table sheets and five sheets in all. Zero lines still make
// one empty table sheet.
void TestReportLayout::sheetsForLines_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QList<int>>("rowsPerTableSheet");
    QTest::newRow("no lines: one table sheet with headings only") << 0 << 3 << QList<int>{0};
    QTest::newRow("35 lines fill one table sheet") << 35 << 3 << QList<int>{35};
    QTest::newRow("the 36th line starts a second table sheet") << 36 << 4 << QList<int>{35, 1};
    QTest::newRow("71 lines need three table sheets") << 71 << 5 << QList<int>{35, 35, 1};
}

void TestReportLayout::sheetsForLines()
{
    QFETCH(int, lines);
    QFETCH(int, sheets);
    QFETCH(QList<int>, rowsPerTableSheet);

    const auto r = report(logLines(lines));
    const ReportLayout &layout = r->layout();
    QCOMPARE(layout.sheetCount(), sheets);

    const QString numbers = QStringLiteral("Seite: %1 von %2");
    for (int i = 0; i < sheets; ++i) {
        // The first sheet comes from template Page1 and the last from Page3. All sheets between
        // come from Page2.
        const Sheet sheet = layout.sheet(i);
        QCOMPARE(sheet.number, i + 1);
        const bool cover = i == 0;
        const bool chart = i == sheets - 1;
        QCOMPARE(sheet.page, cover ? QStringLiteral("Page1") : chart ? QStringLiteral("Page3") : QStringLiteral("Page2"));
        // Every sheet carries its number and the total, wherever it prints them.
        const char *footer = cover ? "Memo23" : chart ? "Memo25" : "Memo24";
        QCOMPARE(textOf(sheet, footer), numbers.arg(i + 1).arg(sheets));
        QVERIFY(sheet.frame);
        // The printable area is the paper minus a 10 mm margin on every side. The same rule holds
        // for portrait and landscape paper.
        QCOMPARE(sheet.printable, QRectF(mm(10), mm(10), sheet.paper.width() - mm(20), sheet.paper.height() - mm(20)));

        if (chart) {
            QCOMPARE(sheet.orientation, QPageLayout::Landscape);
            QCOMPARE(sheet.paperMm, QSizeF(297, 210));
            QCOMPARE(sheet.charts.size(), 1);
            QCOMPARE(sheet.charts.first().box, QRectF(mm(11), mm(30), mm(275), mm(161)));
            QCOMPARE(textOf(sheet, "Memo22"), QStringLiteral("Neubau Lindenstraße / Estrich 21 Tage"));
        } else {
            QCOMPARE(sheet.orientation, QPageLayout::Portrait);
            QCOMPARE(sheet.paperMm, QSizeF(210, 297));
        }
        if (!cover && !chart) {
            // The index is i - 1 because sheet 0 is the cover. Each table sheet holds one Memo17
            // date cell per record it shows.
            const int rows = rowsPerTableSheet.at(i - 1);
            QCOMPARE(sheet.recordCount, rows);
            QCOMPARE(sheet.textsNamed(QStringLiteral("Memo17")).size(), rows);
            QCOMPARE(textOf(sheet, "Memo11"), QStringLiteral("Neubau Lindenstraße / Estrich 21 Tage"));
            // Headings too wide for one line wrap and keep both lines in the 9 mm box.
            const PlacedText *heading = sheet.text(QStringLiteral("Memo16"));
            QCOMPARE(heading->text, QStringLiteral("Kesseltemperatur (°C)"));
            QCOMPARE(linesOf(*heading), (QStringList{QStringLiteral("Kesseltemperatur"), QStringLiteral("(°C)")}));
        }
    }
    // The chart's set temperature series has one entry per log line, including zero entries for no
    // lines.
    QCOMPARE(r->chart().setTemp.size(), lines);
}

void TestReportLayout::rowsStackBelowTheHeader()
{
    const auto r = report(logLines(36));
    const Sheet first = r->layout().sheet(1);
    const auto dates = first.textsNamed(QStringLiteral("Memo17"));
    // Row i starts 22 mm below the printable top, below the table header, and rows are 7 mm apart.
    // The 35th row therefore ends at 10 + 22 + 35 × 7 = 277 mm.
    for (int i = 0; i < dates.size(); ++i)
        QCOMPARE(dates.at(i)->box, QRectF(mm(10), mm(10) + mm(22) + i * mm(7), mm(25), mm(7)));
    // The last row ends above the footer, which sits at the bottom of the printable area.
    QVERIFY(dates.last()->box.bottom() <= first.text(QStringLiteral("Memo24"))->box.top());
    // The footer lies 1 mm into the 6 mm band at the foot of the printable area: 287 − 6 + 1 = 282
    // mm. That is below the last row's 277 mm.
    QCOMPARE(first.text(QStringLiteral("Memo24"))->box, QRectF(mm(10), mm(287) - mm(6) + mm(1), mm(190), mm(5)));

    const Sheet second = r->layout().sheet(2);
    // firstRecord is zero-based, so the second table sheet begins with the 36th line.
    QCOMPARE(second.firstRecord, 35);
    QCOMPARE(textOf(second, "Memo17"), QStringLiteral("25.05.2018"));
    QCOMPARE(textOf(second, "Memo18"), QStringLiteral("19:00:00"));
    QCOMPARE(textOf(second, "Memo20"), QStringLiteral("25"));
    QCOMPARE(textOf(second, "Memo21"), QStringLiteral("20"));
    // On every table sheet the header and rows start at the same offsets as on the first one. Rows
    // do not continue from the previous sheet's height.
    QCOMPARE(second.text(QStringLiteral("Memo17"))->box.top(), mm(10) + mm(22));
    QCOMPARE(second.text(QStringLiteral("Memo12"))->box.top(), mm(10) + mm(13));
}

void TestReportLayout::coverTexts()
{
    // The expected texts are the fixture's company texts and header values after expansion. Dates
    // are printed in German format.
    const auto r = report(logLines(1));
    const Sheet cover = r->layout().sheet(0);
    QCOMPARE(textOf(cover, "Memo1"), QStringLiteral("Heizdienst Muster GmbH"));
    QCOMPARE(textOf(cover, "Memo2"), QStringLiteral("Hauptstraße 1, 12345 Musterstadt"));
    QCOMPARE(textOf(cover, "Memo3"), QStringLiteral("+49 123 4567"));
    QCOMPARE(textOf(cover, "Memo4"), QStringLiteral("info@heizdienst-muster.example"));
    QCOMPARE(textOf(cover, "Memo5"), QStringLiteral("PROTOKOLL"));
    QCOMPARE(textOf(cover, "Memo6"), QStringLiteral("Neubau Lindenstraße"));
    QCOMPARE(textOf(cover, "Memo8"), QStringLiteral("Estrich 21 Tage"));
    QCOMPARE(textOf(cover, "Memo9"), QStringLiteral("Programm Start: 24.05.2018"));
    QCOMPARE(textOf(cover, "Memo10"), QStringLiteral("Programm Ende: 14.06.2018"));
    QCOMPARE(textOf(cover, "Memo26"), QStringLiteral("M. Berger"));

    // Centred in the band: the designed left positions are the middle ones.
    QCOMPARE(cover.text(QStringLiteral("Memo5"))->box, QRectF(mm(10 + 58.5), mm(10 + 85), mm(73), mm(9)));
    QCOMPARE(cover.text(QStringLiteral("Memo6"))->box, QRectF(mm(10 + 29), mm(10 + 117), mm(132), mm(9)));
    // Centred text: the line's middle is the box's middle.
    const PlacedText *title = cover.text(QStringLiteral("Memo5"));
    // For centred text, the line origin plus half the measured text width must equal the box
    // centre, within 0.01 pt.
    const double width = r->layout().fitter().width(title->font, QStringLiteral("PROTOKOLL"));
    QVERIFY(qAbs(title->lines.first().origin.x() + width / 2 - title->box.center().x()) < 0.01);
    // The footer at the bottom of the printable area.
    QCOMPARE(cover.text(QStringLiteral("Memo23"))->box, QRectF(mm(10), mm(287) - mm(34) + mm(29), mm(190), mm(5)));
    QCOMPARE(cover.text(QStringLiteral("Memo26"))->box, QRectF(mm(16), mm(287) - mm(34) + mm(7), mm(54), mm(16)));
    // The frame flags of this box hold FrameBottom and nothing else.
    QCOMPARE(cover.text(QStringLiteral("Memo26"))->frame, int(FrameBottom));
}

void TestReportLayout::multiLineAddressPushesLinesDown()
{
    const auto single = report(logLines(1));
    // The address mixes CR LF and LF breaks. Each break must start one new line, which gives
    // exactly three lines.
    const auto multi = report(logLines(1), headerRecord({{QStringLiteral("site_address"),
                                                          QStringLiteral("Lindenstraße 4\r\n12345 Musterstadt\nHinterhaus")}}));
    const Sheet a = single->layout().sheet(0);
    const Sheet b = multi->layout().sheet(0);

    const PlacedText *address = b.text(QStringLiteral("Memo7"));
    QCOMPARE(linesOf(*address), (QStringList{QStringLiteral("Lindenstraße 4"), QStringLiteral("12345 Musterstadt"),
                                             QStringLiteral("Hinterhaus")}));
    QCOMPARE(a.text(QStringLiteral("Memo7"))->box.height(), mm(9));
    // The growing address keeps its top. It grows by more than its own designed 9 mm because it
    // holds three lines instead of one.
    const double growth = address->box.height() - mm(9);
    QVERIFY(growth > mm(9));
    QCOMPARE(address->box.top(), a.text(QStringLiteral("Memo7"))->box.top());
    for (const char *below : {"Memo8", "Memo9", "Memo10"}) {
        const QString name = QString::fromLatin1(below);
        // Objects below the address move down by exactly its growth and keep their heights.
        QCOMPARE(b.text(name)->box.top(), a.text(name)->box.top() + growth);
        QCOMPARE(b.text(name)->box.height(), a.text(name)->box.height());
    }
    // Objects above and the footer stay where they are.
    for (const char *fixed : {"Memo5", "Memo6", "Memo23", "Memo26"}) {
        const QString name = QString::fromLatin1(fixed);
        QCOMPARE(b.text(name)->box, a.text(name)->box);
    }
    // Each line of the address sits one line height plus the gap below the one before.
    const double step = multi->layout().fitter().lineHeight(address->font) + lineGap;
    QCOMPARE(address->lines.at(2).origin.y() - address->lines.at(0).origin.y(), 2 * step);
}

void TestReportLayout::longSiteNameIsCutToItsBox()
{
    const QString name = QStringLiteral("Sanierung Wohnanlage am Stadtpark, Bauabschnitt Nord, Häuser 12 bis 18");
    const auto r = report(logLines(1), headerRecord({{QStringLiteral("site_name"), name}}));
    const Sheet cover = r->layout().sheet(0);
    // The site name box does not grow. Its text is cut to one line, a prefix of the name that fits
    // the box width minus the padding on both sides.
    const PlacedText *site = cover.text(QStringLiteral("Memo6"));
    QCOMPARE(site->text, name);
    QCOMPARE(site->box.height(), mm(9));
    QCOMPARE(site->lines.size(), 1);
    QVERIFY(name.startsWith(site->lines.first().text));
    QVERIFY(site->lines.first().text.size() < name.size());
    QVERIFY(r->layout().fitter().width(site->font, site->lines.first().text) <= site->box.width() - 2 * paddingX);
    // Nothing below moves for a text that does not grow.
    QCOMPARE(cover.text(QStringLiteral("Memo7"))->box.top(), mm(10 + 126));
}

void TestReportLayout::longMessageIsCutToItsRow()
{
    auto lines = logLines(3);
    const int message = core::schema::logData().indexOf(QStringLiteral("message"));
    lines[1][message] = QStringLiteral("Störung: Kesseltemperatur länger als 30 Minuten unter dem Sollwert, Brenner prüfen");
    const auto r = report(lines);
    const Sheet sheet = r->layout().sheet(1);
    // There is one message cell per record, and a cut message keeps its 7 mm row. The cut here
    // falls after "Kesseltemperatur", before the next word that would not fit.
    const auto messages = sheet.textsNamed(QStringLiteral("Memo19"));
    QCOMPARE(messages.size(), 3);
    const PlacedText *cell = messages.at(1);
    QCOMPARE(cell->box.height(), mm(7));
    QCOMPARE(cell->lines.size(), 1);
    QCOMPARE(cell->lines.first().text, QStringLiteral("Störung: Kesseltemperatur"));
    QVERIFY(r->layout().fitter().width(cell->font, cell->lines.first().text) <= cell->box.width() - 2 * paddingX);
    // The row keeps its height: the next row follows 7 mm below.
    QCOMPARE(messages.at(2)->box.top(), cell->box.top() + mm(7));
    QCOMPARE(sheet.textsNamed(QStringLiteral("Memo17")).at(2)->box.top(), cell->box.top() + mm(7));
}

void TestReportLayout::emptyValues()
{
    auto lines = logLines(1);
    const core::schema::TableDef &data = core::schema::logData();
    // Every field of the single line is set to null, and so are the header values below.
    for (const char *field : {"set_temp", "boiler_temp", "message", "log_date", "log_time"})
        lines[0][data.indexOf(QString::fromLatin1(field))] = QVariant();
    const auto r = report(lines, headerRecord({{QStringLiteral("start_date"), QVariant()},
                                               {QStringLiteral("end_date"), QVariant()},
                                               {QStringLiteral("site_name"), QVariant()},
                                               {QStringLiteral("program_name"), QVariant()},
                                               {QStringLiteral("created_by"), QVariant()}}));
    const Sheet cover = r->layout().sheet(0);
    // A field without a value prints nothing, a date no more than a text.
    QCOMPARE(textOf(cover, "Memo9"), QStringLiteral("Programm Start: "));
    QCOMPARE(textOf(cover, "Memo10"), QStringLiteral("Programm Ende: "));
    QCOMPARE(textOf(cover, "Memo6"), QString());
    QCOMPARE(textOf(cover, "Memo26"), QString());
    const Sheet table = r->layout().sheet(1);
    QCOMPARE(textOf(table, "Memo11"), QStringLiteral(" / "));
    // Cells bound to a field show nothing for an empty field.
    for (const char *cell : {"Memo17", "Memo18", "Memo19", "Memo20", "Memo21"})
        QCOMPARE(textOf(table, cell), QString());
}

// Rows repeat their values and texts: each cell still shows its own record's
// value, an empty field apart from zero and midnight, and its lines in its own box.
void TestReportLayout::repeatedValuesEachInTheirOwnRow()
{
    auto lines = logLines(4);
    const core::schema::TableDef &data = core::schema::logData();
    const int time = data.indexOf(QStringLiteral("log_time"));
    const int set = data.indexOf(QStringLiteral("set_temp"));
    const int message = data.indexOf(QStringLiteral("message"));
    const QString longMessage = QStringLiteral("Störung: Kesseltemperatur länger als 30 Minuten unter dem Sollwert");
    for (int row : {0, 2, 3}) {
        // Rows 0, 2 and 3 hold midnight, a set temperature of 0 and the long message. Row 1 holds
        // null time, null set temperature and an empty message. Zero and midnight must print as
        // "0" and "00:00:00", unlike the empty row.
        lines[row][time] = QTime(0, 0);
        lines[row][set] = 0;
        lines[row][message] = longMessage;
    }
    lines[1][time] = QVariant();
    lines[1][set] = QVariant();
    lines[1][message] = QString();
    const auto r = report(lines);
    const Sheet sheet = r->layout().sheet(1);
    const auto times = sheet.textsNamed(QStringLiteral("Memo18"));
    const auto sets = sheet.textsNamed(QStringLiteral("Memo20"));
    const auto messages = sheet.textsNamed(QStringLiteral("Memo19"));
    QCOMPARE(times.size(), 4);
    for (int row = 0; row < 4; ++row) {
        const bool empty = row == 1;
        QCOMPARE(times.at(row)->text, empty ? QString() : QStringLiteral("00:00:00"));
        QCOMPARE(sets.at(row)->text, empty ? QString() : QStringLiteral("0"));
        QCOMPARE(linesOf(*messages.at(row)), empty ? QStringList{QString()} : QStringList{QStringLiteral("Störung: Kesseltemperatur")});
        for (const PlacedText *cell : {times.at(row), sets.at(row), messages.at(row)}) {
            // Each line must lie inside its own cell. It must sit at the same vertical offset from
            // the cell top as in the first row, so repeated records do not shift their lines.
            for (const PlacedLine &line : cell->lines) {
                QVERIFY(cell->box.contains(line.origin));
                QCOMPARE(line.origin.y() - cell->box.top(), times.first()->lines.first().origin.y() - times.first()->box.top());
            }
        }
    }
    const PlacedLine &zero = sets.at(3)->lines.first();
    // The set temperature column is centred: the left edge plus half of the box width minus the
    // text width.
    QCOMPARE(zero.origin.x(), sets.at(3)->box.left() + (sets.at(3)->box.width() - r->layout().fitter().width(sets.at(3)->font, zero.text)) / 2);
}

void TestReportLayout::bracketsThatAreNoExpression()
{
    // The company name holds brackets that are no expression and stays as written. The phone text
    // is an expression and expands to the header's created_by value. The site name value "Bau
    // [Page#]" is a field value, so it is not expanded again.
    auto texts = company();
    texts.name = QStringLiteral("Wärme [Nord] GmbH");
    texts.phone = QStringLiteral("[Header.\"created_by\"]");
    const auto r = report(logLines(0), headerRecord({{QStringLiteral("site_name"), QStringLiteral("Bau [Page#]")}}), texts);
    const Sheet cover = r->layout().sheet(0);
    QCOMPARE(textOf(cover, "Memo1"), QStringLiteral("Wärme [Nord] GmbH"));
    // A company text goes through the expansion like every text of the layout ...
    QCOMPARE(textOf(cover, "Memo3"), QStringLiteral("M. Berger"));
    // ... but a value is printed as it is.
    QCOMPARE(textOf(cover, "Memo6"), QStringLiteral("Bau [Page#]"));
}

void TestReportLayout::wrapping_data()
{
    // The box in these rows is 60 wide, and the fitter subtracts paddingX on both sides before
    // measuring. Two blanks in a row produce no empty line. CR LF, LF and CR each break exactly
    // once, and an empty line between breaks is kept.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // The box is 60 px wide: "Kessel" fits, "Kessel Kessel" does not.
    QTest::newRow("fits") << QStringLiteral("Kessel") << QStringList{QStringLiteral("Kessel")};
    QTest::newRow("empty") << QString() << QStringList{QString()};
    QTest::newRow("wraps at blanks") << QStringLiteral("Kessel  Kessel Kessel")
                                     << QStringList{QStringLiteral("Kessel"), QStringLiteral("Kessel"), QStringLiteral("Kessel")};
    QTest::newRow("line breaks of every kind kept") << QStringLiteral("A\r\nB\nC\rD")
                                                    << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    QTest::newRow("empty lines kept") << QStringLiteral("A\n\nB") << QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")};
    // No lines given: where the breaks fall depends on the glyph widths.
    QTest::newRow("a word wider than the box broken between characters") << QStringLiteral("Kesseltemperatur") << QStringList();
}

void TestReportLayout::wrapping()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const TextFitter fitter;
    const FontSpec font{QStringLiteral("Arial"), 12, false};
    // These two checks guard the premise of the data rows. If "Kessel" did not fit, or "Kessel
    // Kessel" did, the expected lines would not hold.
    QVERIFY(fitter.width(font, QStringLiteral("Kessel")) <= 60 - 2 * paddingX);
    QVERIFY(fitter.width(font, QStringLiteral("Kessel Kessel")) > 60 - 2 * paddingX);
    const QStringList wrapped = fitter.wrap(font, text, 60);
    // For a word wider than the box, the pieces joined together must give the word back. There
    // must be at least two pieces, and each must fit.
    if (lines.isEmpty()) {
        // No line too wide, nothing lost.
        QCOMPARE(wrapped.join(QString()), text);
        QVERIFY(wrapped.size() >= 2);
        for (const QString &line : wrapped)
            QVERIFY(fitter.width(font, line) <= 60 - 2 * paddingX);
        return;
    }
    QCOMPARE(wrapped, lines);
}

// Band contents: A grows to three lines. B lies below A and overlaps it sideways, C lies below A
// but beside it, and D starts above A's bottom. E grows as well and lies below A. F lies below E.
void TestReportLayout::growingObjectsPushOnlyWhatLiesBelowThem()
{
    // A growing object A; B below A, C below A but beside it, D above A's
    // bottom; E grows too, below A, and F below E is pushed by both.
    auto text = [](const char *name, QRectF box, bool grows, const QString &content = QStringLiteral("x")) {
        TextObject t;
        t.name = QString::fromLatin1(name);
        t.box = box;
        t.font.pointSize = 12;
        t.grows = grows;
        t.text = content;
        return t;
    };
    const QString threeLines = QStringLiteral("1\n2\n3");
    Band band{QStringLiteral("Band"), 400, {
        text("A", QRectF(0, 0, 100, 20), true, threeLines),
        text("B", QRectF(50, 30, 100, 20), false),
        text("C", QRectF(120, 30, 100, 20), false),
        text("D", QRectF(0, 10, 100, 20), false),
        text("E", QRectF(0, 60, 100, 20), true, threeLines),
        text("F", QRectF(0, 90, 100, 20), false),
    }};
    PageTemplate page;
    page.name = QStringLiteral("Page");
    page.title = band;
    // A template with one page whose title band holds these objects. The layout is built from
    // empty report data and German regional settings, and sheet 0 is that band.
    ReportTemplate layout{{page}};
    const ReportData data;
    const TextFitter fitter;
    const ReportLayout laidOut(layout, data, fitter, platform::RegionalSettings::german());
    const Sheet sheet = laidOut.sheet(0);

    // The growth is the height of three Arial 12 lines minus the designed 20.
    const double growth = TextFitter::textHeight(3, fitter.lineHeight(FontSpec{QStringLiteral("Arial"), 12, false})) - 20;
    const QPointF origin = sheet.printable.topLeft();
    // A keeps its top and grows downward. Positions are offsets from the printable area's top left
    // corner.
    QCOMPARE(sheet.text(QStringLiteral("A"))->box, QRectF(origin, QSizeF(100, 20 + growth)));
    // B is pushed by A's growth because it lies below A and overlaps it sideways. C at 120 to 220
    // is beside A, which spans 0 to 100, so C stays. D starts at 10, above A's bottom at 20, so D
    // stays too.
    QCOMPARE(sheet.text(QStringLiteral("B"))->box.top(), origin.y() + 30 + growth);
    QCOMPARE(sheet.text(QStringLiteral("C"))->box.top(), origin.y() + 30);
    QCOMPARE(sheet.text(QStringLiteral("D"))->box.top(), origin.y() + 10);
    QCOMPARE(sheet.text(QStringLiteral("E"))->box.top(), origin.y() + 60 + growth);
    // E is pushed by A and grows by the same amount itself. F is pushed by both, which gives 90 +
    // 2 × growth.
    QCOMPARE(sheet.text(QStringLiteral("F"))->box.top(), origin.y() + 90 + 2 * growth);
}

TARV_TEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
