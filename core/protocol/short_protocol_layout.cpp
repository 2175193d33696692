// The short protocol's layout, in millimetres as designed; cover and chart page come from the full protocol.
#include "core/protocol/short_protocol_layout.h"

#include "core/analysis/figure_text.h"
#include "core/report/layout_spec.h"

#include <QHash>

namespace core::protocol {

using namespace core::report;
using namespace align;

namespace {

// A cell of a master band that shows its field's display text: an empty value leaves it blank.
TextObject boundCell(const Spec &spec, const QString &source, const QString &field)
{
    Spec bound = spec;
    bound.text = QStringLiteral("[%1.\"%2\"]").arg(source, field);
    TextObject t = textObject(bound);
    t.boundField = field;
    return t;
}

// The full protocol's cover with its title, site and program moved up so
// that the findings fit below them; the start and end dates and the
// author's signature line give way to the findings' times and the signature
// fields at the end of the daily table. The title band leaves room for a
// site name and an address of four lines each.
PageTemplate cover(const CompanyTexts &company, const QImage &logo)
{
    PageTemplate page = protocolCover(company);
    page.pictures.append(PictureObject{QStringLiteral("Logo"), QRectF(mm(130), mm(3), mm(58), mm(22)), logo});
    Band &title = *page.title;
    const QHash<QString, double> tops{{QStringLiteral("Memo5"), 26}, {QStringLiteral("Memo6"), 36},
                                      {QStringLiteral("Memo7"), 45}, {QStringLiteral("Memo8"), 58}};
    // Site name, address and program wrap and grow to so many lines; what is
    // longer ends in "…", so that the title band holds them whatever was typed.
    const QHash<QString, int> lines{{QStringLiteral("Memo6"), 4}, {QStringLiteral("Memo7"), 4}, {QStringLiteral("Memo8"), 1}};
    QVector<TextObject> kept;
    for (TextObject object : std::as_const(title.objects)) {
        if (object.name == QLatin1String("Memo9") || object.name == QLatin1String("Memo10"))
            continue;
        if (tops.contains(object.name))
            object.box.moveTop(mm(tops.value(object.name)));
        if (lines.contains(object.name)) {
            object.grows = true;
            object.maxLines = lines.value(object.name);
            object.ellipsis = true;
        }
        if (object.name == QLatin1String("Memo5")) {
            object.box = QRectF(mm(29), object.box.top(), mm(132), object.box.height());
            object.text = QStringLiteral("AUFHEIZPROTOKOLL");
        }
        kept.append(object);
    }
    title.objects = kept;
    title.height = mm(120);
    page.pageFooter = band("CoverFooter", 6, {
        {"Memo23", 0, 1, 190, 5, 10, false, FrameTop, C, Top, false, true, pageNumbersText},
    });
    // Every text of a finding wraps and the row grows with it, so that no
    // value is cut; a section starts a new sheet rather than leave its heading behind.
    Band row{QStringLiteral("FindingRow"), mm(5), {
        boundCell({"FindingHeading", 6, 0, 184, 5, 11, true, FrameNone, L, Top, true, false, {}}, findingsSource,
                  findingField::heading),
        boundCell({"FindingLabel", 6, 0, 62, 5, 10, false, FrameNone, L, Top, true, false, {}}, findingsSource,
                  findingField::label),
        boundCell({"FindingValue", 68, 0, 120, 5, 10, false, FrameNone, L, Top, true, false, {}}, findingsSource,
                  findingField::value),
    }};
    row.stretches = true;
    row.sectionField = findingField::heading;
    page.masterData = row;
    page.masterSource = findingsSource;
    return page;
}

// The company's hand-over sentence, then three signature fields side by
// side, one for each party: a label, a line to write place and date on, a
// line to sign on. The sentence takes up to four lines; a longer one ends in "…".
Band signatures()
{
    Band block = band("Signatures", 68, {
        {"Handover", 0, 2, 190, 20, 10, false, FrameNone, L, Top, false, false,
         QStringLiteral("[%1.\"%2\"]").arg(handoverSource, handoverField)},
    });
    block.objects.first().ellipsis = true;
    struct Party {
        const char *name;
        double left;
        QString label;
        QString signature;
    };
    const QList<Party> parties{
        {"Heating", 0, QStringLiteral("Heizungsbauer / Vermieter"), QStringLiteral("Unterschrift [Header.\"created_by\"]")},
        {"Client", 65, QStringLiteral("Auftraggeber"), QStringLiteral("Unterschrift")},
        {"Layer", 130, QStringLiteral("Bodenleger"), QStringLiteral("Unterschrift")},
    };
    for (const Party &party : parties) {
        const QString name = QStringLiteral("Sign") + QLatin1String(party.name);
        const auto object = [&](const QString &suffix, double top, double height, double points, bool bold, int frame,
                                const QString &text) {
            TextObject t = textObject({"", party.left, top, 60, height, points, bold, frame, L, Top, false, false, text});
            t.name = name + suffix;
            block.objects.append(t);
        };
        object(QString(), 26, 6, 10, true, FrameNone, party.label);
        object(QStringLiteral("Place"), 32, 12, 10, false, FrameBottom, {});
        object(QStringLiteral("PlaceCaption"), 44, 5, 8, false, FrameNone, QStringLiteral("Ort, Datum"));
        object(QStringLiteral("Line"), 49, 12, 10, false, FrameBottom, {});
        object(QStringLiteral("Caption"), 61, 5, 8, false, FrameNone, party.signature);
    }
    return block;
}

// Columns of the daily table (mm): date 24, set 22, boiler minimum, mean and
// maximum 15 + 17 + 15, hours in the band 24, notes 73; together 190.
// A row holds two lines of 10 pt; notes that do not fit end in "… und N weitere".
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
        {"HeadMessages", 117, 14, 73, 12, 10, true, FrameAll, L, Mid, false, false,
         QStringLiteral("Meldungen und Unterbrechungen")},
    });
    const auto cell = [](const char *name, double left, double width, HAlign hAlign, const QString &field) {
        return boundCell({name, left, 0, width, 10, 10, false, FrameAll, hAlign, Mid, false, false, {}}, daysSource, field);
    };
    Band row{QStringLiteral("DayRow"), mm(10), {
        cell("DayDate", 0, 24, L, dayField::date),
        cell("DaySet", 24, 22, C, dayField::setRange),
        cell("DayMin", 46, 15, C, dayField::boilerMin),
        cell("DayMean", 61, 17, C, dayField::boilerMean),
        cell("DayMax", 78, 15, C, dayField::boilerMax),
        cell("DayBand", 93, 24, C, dayField::hoursInBand),
        cell("DayMessages", 117, 73, L, dayField::notes),
    }};
    TextObject &notes = row.objects.last();
    notes.ellipsis = true;
    notes.listSeparator = analysis::dayNoteSeparator;
    notes.listCountField = dayField::noteCount;
    notes.moreItems = analysis::moreTextPattern;
    page.masterData = row;
    page.masterSource = daysSource;
    page.summary = signatures();
    page.pageFooter = band("DaysFooter", 6, {
        {"DaysPage", 0, 1, 190, 5, 10, false, FrameTop, C, Top, false, true, pageNumbersText},
    });
    return page;
}

} // namespace

ReportTemplate shortProtocolLayout(const CompanyTexts &company, const QImage &logo)
{
    return ReportTemplate{{cover(company, logo), days(), protocolChartPage()}, documentTitleText};
}

} // namespace core::protocol
