// The protocol's layout, in millimetres as designed.
#include "core/protocol/protocol_layout.h"

#include "core/report/layout_spec.h"

namespace core::protocol {

using namespace core::report;

using namespace align;

// Builds the cover page. Memo1 to Memo4 stack the company texts 5 mm apart (tops 5, 10, 15, 20) in
// the left 120 mm. Memo5 to Memo10 are centred on the 190 mm width: 58.5 + 73 + 58.5 and 29 + 132
// + 29 both make 190. The short protocol's cover looks these objects up by name (Memo5 to Memo10)
// to move, drop or retitle them, so renaming one silently changes that layout.
PageTemplate protocolCover(const CompanyTexts &company)
{
    PageTemplate page;
    page.name = QStringLiteral("Page1");
    page.title = band("ReportTitle1", 169, {
        {"Memo1", 6, 5, 120, 5, 12, false, FrameNone, L, Top, false, false, company.name},
        {"Memo2", 6, 10, 120, 5, 12, false, FrameNone, L, Top, false, false, company.address},
        {"Memo3", 6, 15, 120, 5, 12, false, FrameNone, L, Top, false, false, company.phone},
        {"Memo4", 6, 20, 120, 5, 12, false, FrameNone, L, Top, false, false, company.email},
        {"Memo5", 58.5, 85, 73, 9, 20, true, FrameNone, C, Top, false, true, QStringLiteral("PROTOKOLL")},
        {"Memo6", 29, 117, 132, 9, 18, true, FrameNone, C, Top, false, true,
         QStringLiteral("[Header.\"site_name\"]")},
        {"Memo7", 29, 126, 132, 9, 18, true, FrameNone, C, Top, true, true,
         QStringLiteral("[Header.\"site_address\"]")},
        {"Memo8", 29, 143, 132, 9, 18, true, FrameNone, C, Top, true, true,
         QStringLiteral("[Header.\"program_name\"]")},
        {"Memo9", 29, 153, 132, 6, 14, true, FrameNone, C, Top, true, true,
         QStringLiteral("Programm Start: [Header.\"start_date\"]")},
        {"Memo10", 29, 159, 132, 6, 14, true, FrameNone, C, Top, true, true,
         QStringLiteral("Programm Ende: [Header.\"end_date\"]")},
    });
    // The 34 mm footer holds the created_by text over a bottom-framed box, as the author's
    // signature line. Below it, Memo23 sits at 29 mm with a height of 5 mm, so it ends exactly at
    // the band's 34 mm.
    page.pageFooter = band("PageFooter1", 34, {
        {"Memo26", 6, 7, 54, 16, 10, false, FrameBottom, C, Top, false, false,
         QStringLiteral("[Header.\"created_by\"]")},
        {"Memo23", 0, 29, 190, 5, 10, false, FrameTop, C, Top, false, true, pageNumbersText},
    });
    return page;
}

namespace {

// Builds the table sheet. Its header band is 22 mm: the 13 mm site and program line, then 9 mm
// column heads. The columns are 25 + 25 + 54 + 43 + 43 = 190 mm.
PageTemplate table()
{
    PageTemplate page;
    page.name = QStringLiteral("Page2");
    page.pageHeader = band("PageHeader1", 22, {
        {"Memo11", 0, 0, 190, 13, 12, true, FrameLeft | FrameRight | FrameTop, C, Top, false, false, siteAndProgramText},
        {"Memo12", 0, 13, 25, 9, 12, true, FrameAll, L, Mid, false, false, QStringLiteral("Datum")},
        {"Memo13", 25, 13, 25, 9, 12, true, FrameAll, L, Mid, false, false, QStringLiteral("Uhrzeit")},
        {"Memo14", 50, 13, 54, 9, 12, true, FrameAll, L, Mid, false, false, QStringLiteral("Nachricht")},
        {"Memo15", 104, 13, 43, 9, 12, true, FrameAll, C, Mid, false, false,
         QStringLiteral("Solltemperatur (°C)")},
        {"Memo16", 147, 13, 43, 9, 12, true, FrameAll, C, Mid, false, false,
         QStringLiteral("Kesseltemperatur (°C)")},
    });
    // Prints one 7 mm row per record of the "Data" source. Each cell's left and width repeat its
    // column head's, so the frames of heads and rows line up. The trailing name ties the cell to
    // the record's field of that name.
    page.masterData = band("MasterData1", 7, {
        {"Memo17", 0, 0, 25, 7, 12, false, FrameAll, L, Mid, false, false,
         QStringLiteral("[Data.\"log_date\"]"), "log_date"},
        {"Memo18", 25, 0, 25, 7, 12, false, FrameAll, L, Mid, false, false,
         QStringLiteral("[Data.\"log_time\"]"), "log_time"},
        {"Memo19", 50, 0, 54, 7, 12, false, FrameAll, L, Mid, false, false,
         QStringLiteral("[Data.\"message\"]"), "message"},
        {"Memo20", 104, 0, 43, 7, 12, false, FrameAll, C, Mid, false, false,
         QStringLiteral("[Data.\"set_temp\"]"), "set_temp"},
        {"Memo21", 147, 0, 43, 7, 12, false, FrameAll, C, Mid, false, false,
         QStringLiteral("[Data.\"boiler_temp\"]"), "boiler_temp"},
    });
    // The band reads the records that ProtocolReport adds under dataSource; the two names must
    // match for rows to print.
    page.masterSource = dataSource;
    // This footer has only the page numbers; the author's line stays on the cover.
    page.pageFooter = band("PageFooter2", 6, {
        {"Memo24", 0, 1, 190, 5, 10, false, FrameTop, C, Top, false, true, pageNumbersText},
    });
    return page;
}

} // namespace

// Builds the landscape chart page, 297 × 210 mm. The header and page numbers span 277 mm. The
// chart box runs from 20 mm to 181 mm (20 + 161), just above the page numbers at 184 mm. The short
// protocol reuses this page unchanged.
PageTemplate protocolChartPage()
{
    PageTemplate page;
    page.name = QStringLiteral("Page3");
    page.orientation = QPageLayout::Landscape;
    page.paperMm = QSizeF(297, 210);
    page.pageHeader = band("PageHeader2", 13, {
        {"Memo22", 0, 0, 277, 13, 12, true, FrameAll, C, Mid, false, false, siteAndProgramText},
    });
    // The page numbers are a free object at a fixed 184 mm rather than a footer band.
    page.pageObjects.append(textObject({"Memo25", 0, 184, 277, 5, 10, false, FrameTop, C, Top, false, true, pageNumbersText}));
    page.charts.append(ChartObject{QStringLiteral("Chart1"), QRectF(mm(1), mm(20), mm(275), mm(161))});
    return page;
}

// Pages are kept in this order: the cover, the table over the log's lines, then the chart.
// documentTitleText names the document after the site.
ReportTemplate protocolLayout(const CompanyTexts &company)
{
    return ReportTemplate{{protocolCover(company), table(), protocolChartPage()}, documentTitleText};
}

} // namespace core::protocol
