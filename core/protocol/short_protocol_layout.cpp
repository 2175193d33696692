// The short protocol's layout, in millimetres as designed; cover and chart page come from the full protocol.
#include "core/protocol/short_protocol_layout.h"

#include "core/analysis/log_figures.h"
#include "core/protocol/layout_spec.h"

namespace core::protocol {

using namespace core::report;
using namespace align;

namespace {

QString figure(const QString &field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(figuresSource, field);
}

// The cover's title band grows to hold the figures below "Programm Ende"; the
// figures move down with the address, program and dates when those grow.
PageTemplate cover(const CompanyTexts &company)
{
    PageTemplate page = protocolCover(company);
    Band &title = *page.title;
    title.height = mm(200);
    const Spec figures[] = {
        {"Figure1", 29, 172, 132, 6, 12, false, FrameTop, C, Top, true, true,
         QStringLiteral("Dauer: ") + figure(figureField::duration)},
        {"Figure2", 29, 178, 132, 6, 12, false, FrameNone, C, Top, true, true,
         QStringLiteral("Solltemperatur: ") + figure(figureField::setRange)},
        {"Figure3", 29, 184, 132, 6, 12, false, FrameNone, C, Top, true, true,
         QStringLiteral("Kesseltemperatur: ") + figure(figureField::boilerRange)},
        {"Figure4", 29, 190, 132, 6, 12, false, FrameNone, C, Top, true, true,
         QStringLiteral("Meldungen während des Laufs: ") + figure(figureField::runMessages)},
    };
    for (const Spec &spec : figures)
        title.objects.append(textObject(spec));
    return page;
}

// Columns of the daily table (mm): date 24, set 22, boiler minimum, mean and
// maximum 15 + 17 + 15, hours in the band 24, messages 73; together 190.
// A row holds two lines of 10 pt, so a day's messages get two lines before "…".
PageTemplate days()
{
    PageTemplate page;
    page.name = QStringLiteral("Days");
    const QString band3 = QStringLiteral("Stunden im Band ±%1 °C").arg(analysis::bandDegrees);
    page.pageHeader = band("DaysHeader", 26, {
        {"DaysTitle", 0, 0, 190, 8, 14, true, FrameLeft | FrameRight | FrameTop, C, Mid, false, false,
         QStringLiteral("Tagesübersicht")},
        {"DaysSite", 0, 8, 190, 6, 10, false, FrameLeft | FrameRight, C, Top, false, false, siteAndProgramText},
        {"HeadDate", 0, 14, 24, 12, 10, true, FrameAll, L, Mid, false, false, QStringLiteral("Datum")},
        {"HeadSet", 24, 14, 22, 12, 10, true, FrameAll, C, Mid, false, false, QStringLiteral("Solltemp. (°C)")},
        {"HeadBoiler", 46, 14, 47, 6, 10, true, FrameAll, C, Mid, false, false,
         QStringLiteral("Kesseltemperatur (°C)")},
        {"HeadMin", 46, 20, 15, 6, 10, true, FrameAll, C, Mid, false, false, QStringLiteral("min")},
        {"HeadMean", 61, 20, 17, 6, 10, true, FrameAll, C, Mid, false, false, QStringLiteral("Mittel")},
        {"HeadMax", 78, 20, 15, 6, 10, true, FrameAll, C, Mid, false, false, QStringLiteral("max")},
        {"HeadBand", 93, 14, 24, 12, 10, true, FrameAll, C, Mid, false, false, band3},
        {"HeadMessages", 117, 14, 73, 12, 10, true, FrameAll, L, Mid, false, false, QStringLiteral("Meldungen")},
    });
    // Cells bound to their field show its display text: an empty value leaves the cell blank.
    const auto cell = [](const char *name, double left, double width, HAlign hAlign, const QString &field) {
        TextObject t = textObject({name, left, 0, width, 10, 10, false, FrameAll, hAlign, Mid, false, false,
                                   QStringLiteral("[%1.\"%2\"]").arg(daysSource, field)});
        t.boundField = field;
        return t;
    };
    Band row{QStringLiteral("DayRow"), mm(10), {
        cell("DayDate", 0, 24, L, dayField::date),
        cell("DaySet", 24, 22, C, dayField::setRange),
        cell("DayMin", 46, 15, C, dayField::boilerMin),
        cell("DayMean", 61, 17, C, dayField::boilerMean),
        cell("DayMax", 78, 15, C, dayField::boilerMax),
        cell("DayBand", 93, 24, C, dayField::hoursInBand),
        cell("DayMessages", 117, 73, L, dayField::messages),
    }};
    row.objects.last().ellipsis = true;
    page.masterData = row;
    page.masterSource = daysSource;
    page.pageFooter = band("DaysFooter", 6, {
        {"DaysPage", 0, 1, 190, 5, 10, false, FrameTop, C, Top, false, true, pageNumbersText},
    });
    return page;
}

} // namespace

ReportTemplate shortProtocolLayout(const CompanyTexts &company)
{
    return ReportTemplate{{cover(company), days(), protocolChartPage()}};
}

} // namespace core::protocol
