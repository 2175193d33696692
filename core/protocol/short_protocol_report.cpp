// The short protocol's sources, made from the log's figures, and its chart over time.
#include "core/protocol/short_protocol_report.h"

#include "core/analysis/figure_text.h"
#include "core/analysis/figure_rules.h"
#include "core/analysis/reference_values.h"
#include "core/analysis/program_days.h"
#include "core/chart/chart_points.h"
#include "core/common/conversions.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/company_logo.h"
#include "core/logs/log_line_reader.h"
#include "core/protocol/protocol_sources.h"
#include "core/report/line_chart.h"
#include "core/protocol/short_protocol_layout.h"

namespace core::protocol {

namespace {

using namespace core::analysis;
using report::RecordsSource;
using report::ReportSource;

// The cover lists at most this many interruptions and deviations, and counts the rest.
constexpr int coverListed = 40;

// A LongText column with no size or extras, used for the findings, days and handover records.
schema::FieldDef textField(const QString &name)
{
    return schema::FieldDef{name, schema::FieldKind::LongText, 0, {}};
}

// The display text of a field of the source's first record; empty without one.
QString fieldText(const ReportSource &source, const QString &field, const platform::RegionalSettings &rs)
{
    // fieldIndex is negative for an absent field. With no record (for example no current screed
    // row) or no field, the result is empty, which callers test to skip a line.
    const int index = source.fieldIndex(field);
    if (source.recordCount() == 0 || index < 0)
        return {};
    return report::displayText(source.fields().at(index), source.value(0, index), rs).trimmed();
}

// A finding's value as a page can hold it: control characters, which fonts
// draw as boxes, become spaces, and a text longer than a page's worth ends in "…".
QString printableText(const QString &text)
{
    // Example: a 3000-character value keeps its first 1000 characters. Controls become spaces, and
    // simplified collapses runs of whitespace, including line breaks, to single spaces and trims
    // the ends. Because the original was longer, "…" is appended.
    constexpr qsizetype longest = 1000;
    QString out = text.left(longest);
    for (QChar &c : out) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    }
    out = out.simplified();
    if (text.size() > longest)
        out += QChar(0x2026);
    return out;
}

// The header's texts as the cover prints them: control characters, which
// fonts draw as boxes, become spaces (line breaks stay), and no text runs
// beyond what a cover could show.
class PrintableHeader : public ReportSource {
public:
    // Wraps the header so every text passes through the check below. Values that are not strings
    // (dates, numbers) pass untouched and keep their own display formatting.
    explicit PrintableHeader(std::unique_ptr<ReportSource> source) : m_source(std::move(source)) {}

    int recordCount() const override { return m_source->recordCount(); }
    const QList<schema::FieldDef> &fields() const override { return m_source->fields(); }
    QVariant value(int record, int field) const override
    {
        const QVariant value = m_source->value(record, field);
        if (value.typeId() != QMetaType::QString)
            return value;
        // The limit here is 2000 characters. Unlike printableText, this does not simplify, so line
        // breaks and spacing stay for the site and address boxes to wrap on.
        constexpr qsizetype longest = 2000;
        const QString text = value.toString();
        QString out = text.left(longest);
        for (QChar &c : out) {
            if (c != QLatin1Char('\n') && (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format))
                c = QLatin1Char(' ');
        }
        return text.size() > longest ? out + QChar(0x2026) : out;
    }

private:
    std::unique_ptr<ReportSource> m_source;
};

// Collects the cover's finding rows as (heading, label, value) triples; the order of appends is
// the printed order.
class Findings {
public:
    void heading(const QString &text)
    {
        // Puts a blank row before every heading but the first. For example, an abort heading
        // followed by "Angaben" gives: aborted, blank, Angaben.
        if (!m_records.isEmpty())
            m_records.append({QString(), QString(), QString()});
        m_records.append({text, QString(), QString()});
    }
    // Only the value passes through printableText; labels are fixed texts.
    void line(const QString &label, const QString &value) { m_records.append({QString(), label, printableText(value)}); }
    template <typename T, typename Text>
    void list(const Listed<T> &listed, const Text &text)
    {
        // Shows at most coverListed items, then counts the rest against listed.count, which can
        // exceed the items held. Example: 55 items with a count of 55 give 40 lines, then
        // moreText(15).
        for (qsizetype i = 0; i < listed.items.size() && i < coverListed; ++i)
            line(QString(), text(listed.items.at(i)));
        const int shown = int(std::min<qsizetype>(listed.items.size(), coverListed));
        if (listed.count > shown)
            line(QString(), moreText(listed.count - shown));
    }

    // Moves the collected records out, so call it once, after the last line.
    std::unique_ptr<RecordsSource> source()
    {
        return std::make_unique<RecordsSource>(
            QList<schema::FieldDef>{textField(findingField::heading), textField(findingField::label), textField(findingField::value)},
            std::move(m_records));
    }

private:
    QVector<QVector<QVariant>> m_records;
};

// "23 Tage nach dem Einbau (Richtwert für Zementestrich (CT, CTF): mindestens 21 Tage)".
QString heatingStartText(qint64 days, ScreedGroup group, const ReferenceValues &references)
{
    // Example: 18 days with a 21-day reference gives "18 Tage nach dem Einbau (Richtwert für …:
    // mindestens 21 Tage; nicht eingehalten)". With -3 it says "3 Tage vor dem Einbaudatum".
    // Exactly 1 day uses the singular.
    const QString after = days < 0 ? QStringLiteral("%1 Tage vor dem Einbaudatum").arg(-days)
                                   : (days == 1 ? QStringLiteral("1 Tag nach dem Einbau")
                                                : QStringLiteral("%1 Tage nach dem Einbau").arg(days));
    const std::optional<int> wait = references.waitDays(group);
    // A screed group without a wait value gets the note that no reference exists instead of a
    // comparison.
    if (!wait)
        return after + QStringLiteral(" (kein Richtwert für diese Estrichart)");
    const QString reference = QStringLiteral("Richtwert für %1: mindestens %2 Tage").arg(screedGroupText(group)).arg(*wait);
    return days < *wait ? QStringLiteral("%1 (%2; nicht eingehalten)").arg(after, reference)
                        : QStringLiteral("%1 (%2)").arg(after, reference);
}

// An event's text followed by the cause and measure entered for it.
QString withRemark(const QString &text, const logs::EventRemark *remark)
{
    // Without a remark the text is returned unchanged. Blank causes and measures are dropped.
    // Example: "… – Ursache: X; Maßnahme: Y".
    if (!remark)
        return text;
    QStringList parts;
    if (!remark->cause.trimmed().isEmpty())
        parts << QStringLiteral("Ursache: ") + remark->cause.trimmed();
    if (!remark->measure.trimmed().isEmpty())
        parts << QStringLiteral("Maßnahme: ") + remark->measure.trimmed();
    return parts.isEmpty() ? text : text + QStringLiteral(" – ") + parts.join(QStringLiteral("; "));
}

// Under the site data: which issue the paper is and which device file it was
// made from, so that a reader can hold it against the register and the file.
void evidenceLines(Findings &out, const ProtocolEvidence &evidence)
{
    // The section appears only with an issue or an original file; a reprint note on its own prints
    // nothing.
    if (evidence.issue.isEmpty() && evidence.original.isEmpty())
        return;
    out.heading(QStringLiteral("Nachweis"));
    if (!evidence.issue.isEmpty())
        out.line(QStringLiteral("Ausgabe:"), evidence.issue);
    if (!evidence.reprint.isEmpty())
        out.line(QString(), evidence.reprint);
    if (!evidence.original.isEmpty())
        out.line(QStringLiteral("Originaldatei:"), evidence.original);
}

// A run that ended early, above everything else, so that no reader takes it for a whole heat-up.
void abortFindings(Findings &out, const ShortProtocolSources &sources, const LogFigures &f)
{
    // findings calls this first, so an aborted run's heading is the cover's first row.
    const QString aborted = abortedRunText(sources.programDays, f);
    if (!aborted.isEmpty())
        out.heading(aborted);
}

// How often the unit wrote, so that a reader can weigh the figures of a sparse log.
void recordingFindings(Findings &out, const LogFigures &f)
{
    // Always printed, whatever the log's density.
    out.line(QStringLiteral("Übliches Intervall:"), usualIntervalText(f));
}

// The planned ways into a new band, apart from the deviations, so that a
// reader sees how long each took and none reads as a fault.
void rampFindings(Findings &out, const LogFigures &f, const platform::RegionalSettings &rs)
{
    // No ramps, no section. The list is capped like the interruptions.
    if (f.ramps.count == 0)
        return;
    out.heading(rampsLabel);
    out.list(f.ramps, [&](const Ramp &ramp) { return rampText(ramp, rs); });
}

// The screed as entered, and how many days after its laying the heating
// began beside the company's reference value for its kind.
void screedFindings(Findings &out, const ShortProtocolSources &sources, const LogFigures &f, const platform::RegionalSettings &rs)
{
    // Reads the screed row's display texts. With no screed record all five are empty and the
    // section is left out.
    const auto screed = [&](const QString &field) { return fieldText(*sources.screed, field, rs); };
    const QString type = screed(schema::fields::screed_type);
    const QString thickness = screed(schema::fields::screed_thickness);
    const QString laid = screed(schema::fields::laying_date);
    const QString cm = screed(schema::fields::cm_value);
    const QString cmDate = screed(schema::fields::cm_date);
    if ((type + thickness + laid + cm + cmDate).isEmpty())
        return;
    out.heading(QStringLiteral("Estrich"));
    if (!type.isEmpty())
        out.line(QStringLiteral("Estrichart:"), type);
    if (!thickness.isEmpty())
        out.line(QStringLiteral("Estrichdicke:"), thickness);
    if (!laid.isEmpty())
        out.line(QStringLiteral("Einbaudatum:"), laid);
    // Takes the raw laying date rather than its display text so that daysTo can count. Example:
    // laid on 1 March, heating started on 24 March, giving 23 days.
    const int layingIndex = sources.screed->fieldIndex(schema::fields::laying_date);
    const QDate layingDate = sources.screed->recordCount() > 0 && layingIndex >= 0
                                 ? sources.screed->value(0, layingIndex).toDate() : QDate();
    if (layingDate.isValid() && f.start.isValid())
        out.line(QStringLiteral("Heizbeginn:"), heatingStartText(layingDate.daysTo(f.start.date()), screedGroupOf(type),
                                                                   sources.references));
    // Prints value and date together, the date alone as "am …", or the value alone.
    if (!cm.isEmpty() || !cmDate.isEmpty())
        out.line(QStringLiteral("CM-Messung:"),
                 cmDate.isEmpty() ? cm : (cm.isEmpty() ? QStringLiteral("am ") + cmDate : QStringLiteral("%1 am %2").arg(cm, cmDate)));
}

// The CM measuring points as a table, each held against the company's
// reference value for the screed's kind.
void cmFindings(Findings &out, const ShortProtocolSources &sources, const platform::RegionalSettings &rs)
{
    if (sources.notes.readings.isEmpty())
        return;
    // The screed group comes from the display text of screed_type, the same text printed under
    // "Estrichart".
    const ScreedGroup group = screedGroupOf(fieldText(*sources.screed, schema::fields::screed_type, rs));
    const std::optional<double> limit = sources.references.cmPercent(group);
    out.heading(QStringLiteral("CM-Messungen"));
    out.line(QStringLiteral("Richtwert für die Belegreife:"),
             limit ? QStringLiteral("höchstens %1 CM-% (%2, beheizte Konstruktion)").arg(cmPercentText(*limit), screedGroupText(group))
                   : QStringLiteral("keiner für diese Estrichart"));
    for (const logs::CmReading &reading : sources.notes.readings) {
        QStringList parts;
        // A percent that cannot be parsed is printed as entered and gets no verdict. Only parsed
        // values with a known limit are compared.
        const std::optional<double> value = cmPercentValue(reading.percent);
        parts << (value ? cmPercentText(*value) + QStringLiteral(" CM-%") : reading.percent);
        if (reading.date.isValid())
            parts << QStringLiteral("am ") + common::dateToText(reading.date, rs);
        if (!reading.measuredBy.trimmed().isEmpty())
            parts << QStringLiteral("gemessen von ") + reading.measuredBy.trimmed();
        if (value && limit)
            parts << (*value > *limit + 1e-9 ? QStringLiteral("über Richtwert") : QStringLiteral("unter Richtwert"));
        // A reading without a point name gets the generic label "Messstelle:".
        out.line(reading.point.trimmed().isEmpty() ? QStringLiteral("Messstelle:") : reading.point.trimmed() + QLatin1Char(':'),
                 parts.join(QStringLiteral(", ")));
    }
}

// Builds the cover's findings in a fixed order: abort notice, details, evidence, screed, CM
// readings, run, temperatures, interruptions, deviations, ramps, remarks.
std::unique_ptr<RecordsSource> findings(const ShortProtocolSources &sources, const LogFigures &f, const platform::RegionalSettings &rs)
{
    Findings out;
    const auto header = [&](const QString &field) { return fieldText(*sources.header, field, rs); };
    abortFindings(out, sources, f);
    out.heading(QStringLiteral("Angaben"));
    // These four detail lines are added even when empty, so the label shows with a blank value.
    out.line(QStringLiteral("Referenz:"), header(schema::fields::reference));
    out.line(QStringLiteral("Datum des Protokolls:"), header(schema::fields::report_date));
    out.line(QStringLiteral("Seriennummer des Geräts:"), header(schema::fields::boiler_serial));
    out.line(QStringLiteral("Erstellt durch:"), header(schema::fields::created_by));
    evidenceLines(out, sources.evidence);

    screedFindings(out, sources, f, rs);
    cmFindings(out, sources, rs);

    // Without a valid start there is no program and run text, though the line itself stays.
    const bool timed = f.start.isValid();
    out.heading(QStringLiteral("Lauf und Programm"));
    out.line(QStringLiteral("Beginn:"), dateTimeText(f.start, rs));
    out.line(QStringLiteral("Ende:"), dateTimeText(f.end, rs));
    out.line(QStringLiteral("Programm und Lauf:"), timed ? programAndRunText(sources.programDays, f) : QString());
    out.line(QStringLiteral("Letzte Meldung:"), f.lastMessage);
    out.line(QStringLiteral("Meldungen während des Laufs:"),
             QStringLiteral("%1 (ohne Start- und Endmeldung)").arg(f.runMessageCount));
    recordingFindings(out, f);

    out.heading(QStringLiteral("Temperaturen"));
    for (const FigureLine &figure : temperatureLines(f, rs))
        out.line(figure.label + QLatin1Char(':'), figure.value);

    out.heading(QStringLiteral("Unterbrechungen"));
    out.line(QStringLiteral("Unterbrechungen:"), interruptionsSumText(f));
    // A remark is matched to its interruption by event kind and start time.
    out.list(f.interruptions, [&](const Interruption &pause) {
        return withRemark(periodText(pause.start, pause.end, rs), sources.notes.eventRemark(logs::interruptionEvent, pause.start));
    });

    // The heading names the minimum duration and the ±band in degrees that define a deviation.
    out.heading(QStringLiteral("Abweichungen (ab %1 außerhalb ±%2 °C)").arg(durationText(minDeviationSeconds)).arg(bandDegrees));
    out.line(QStringLiteral("Abweichungen:"), deviationCountText(f));
    out.list(f.deviations, [&](const OutsideStretch &stretch) {
        return withRemark(deviationText(stretch, rs), sources.notes.eventRemark(logs::deviationEvent, stretch.start));
    });

    rampFindings(out, f, rs);
    // A blank remark is skipped. The remark passes through printableText, so its line breaks
    // become spaces.
    if (!sources.notes.remark.trimmed().isEmpty()) {
        out.heading(QStringLiteral("Bemerkungen"));
        out.line(QString(), sources.notes.remark);
    }
    return out.source();
}

// One record per day; the value order must match the field list at the return.
std::unique_ptr<RecordsSource> dayRecords(const LogFigures &f, const platform::RegionalSettings &rs)
{
    QVector<QVector<QVariant>> records;
    records.reserve(f.days.size());
    for (const DayFigures &day : f.days) {
        // A day without boiler samples gets null min and max values, so their integer cells print
        // blank.
        const auto boilerValue = [&](auto pick) { return day.boiler ? QVariant(pick(*day.boiler)) : QVariant(); };
        // The mean is stored as text formatted by meanText, while min and max stay integers.
        records.append({day.date, setRangeText(day.setMin, day.setMax),
                        boilerValue([](const BoilerStats &b) { return b.min; }),
                        day.boiler ? QVariant(meanText(day.boiler->mean, rs)) : QVariant(),
                        boilerValue([](const BoilerStats &b) { return b.max; }),
                        dayHoursInBandText(day, rs),
                        dayNotes(day, rs).join(dayNoteSeparator), dayNoteCount(day)});
    }
    return std::make_unique<RecordsSource>(
        QList<schema::FieldDef>{schema::FieldDef{dayField::date, schema::FieldKind::Date, 0, {}}, textField(dayField::setRange),
                        schema::FieldDef{dayField::boilerMin, schema::FieldKind::Integer, 0, {}}, textField(dayField::boilerMean),
                        schema::FieldDef{dayField::boilerMax, schema::FieldKind::Integer, 0, {}}, textField(dayField::hoursInBand),
                        textField(dayField::notes), schema::FieldDef{dayField::noteCount, schema::FieldKind::Integer, 0, {}}},
        std::move(records));
}

// The set line drawn over the boiler line, so that the boiler's swings
// around it never hide the program; the interruptions shaded, x counted
// from the run's first time as the points are.
report::LineChart timeChart(const analysis::TimePoints &points, const LogFigures &f, const platform::RegionalSettings &rs)
{
    // Series order sets the drawing order, described above the function.
    report::LineChart chart;
    chart.series = {report::ChartSeries{chart::setTempTitle(), report::setTempColour, points.setTemp, 1},
                    report::ChartSeries{chart::boilerTempTitle(), report::boilerTempColour, points.boilerTemp, 0}};
    chart.xHigh = points.span;
    // Shaded spans are seconds from f.start. Example: a pause from 2 h to 3 h after the start
    // gives (7200, 10800).
    for (const Interruption &pause : f.interruptions.items)
        chart.shaded.append({double(f.start.secsTo(pause.start)), double(f.start.secsTo(pause.end))});
    chart.shadedTitle = QStringLiteral("Unterbrechung");
    // Each midnight on the x axis is labelled with its date in the regional format.
    for (const auto &[x, day] : points.midnights)
        chart.xLabels.append({x, common::dateToText(day, rs)});
    // Spans every y value of both series; with no points at all, values stays empty and
    // chart.values is left unset.
    std::optional<chart::ValueSpan> values;
    for (const QList<QList<QPointF>> *lines : {&points.setTemp, &points.boilerTemp}) {
        for (const QList<QPointF> &line : *lines) {
            for (const QPointF &p : line)
                values = values ? chart::ValueSpan{std::min(values->low, p.y()), std::max(values->high, p.y())}
                                : chart::ValueSpan{p.y(), p.y()};
        }
    }
    // A degree of room above and below, so that no line runs along the plot's edge.
    if (values)
        chart.values = chart::ValueSpan{values->low - 1, values->high + 1};
    return chart;
}

// The notes of the current stored log; none in a database that cannot keep them.
logs::LogNotes notesOf(const data::TDM &dm)
{
    // Empty notes when keepsakes are unavailable, there is no header row, or the header has no
    // site_id.
    if (!dm.keepsakesUnavailable().isEmpty() || dm.dbHeader.isEmpty() || dm.dbHeader.isNull(schema::fields::site_id))
        return {};
    return logs::readLogNotes(dm.con, dm.dbHeader.text(schema::fields::site_id));
}

} // namespace

// The findings source is added before the header is moved into PrintableHeader, because findings
// reads sources.header and sources.screed. Swapping these lines would read a moved-from pointer.
// rows is used only during construction, for the figures and the chart points.
ShortProtocolReport::ShortProtocolReport(ShortProtocolSources sources, const common::LogLines &rows,
                                         const CompanyTexts &company, const platform::RegionalSettings &rs)
    : ChartedReport(shortProtocolLayout(company, sources.logo), rs), m_figures(logFigures(rows, sources.rules)), m_chart(analysis::timePoints(rows)),
      m_settings(rs)
{
    addSource(findingsSource, findings(sources, m_figures, rs));
    addSource(headerSource, std::make_unique<PrintableHeader>(std::move(sources.header)));
    addSource(daysSource, dayRecords(m_figures, rs));
    // The handover source is a single record holding the company sentence, passed through
    // printableText.
    addSource(handoverSource, std::make_unique<RecordsSource>(QList<schema::FieldDef>{textField(handoverField)},
                                                              QVector<QVector<QVariant>>{{printableText(sources.handover)}}));
    layOut();
}

// Assembles the sources from the data module's tables. An empty header row gives an empty program
// name to logProgramDays.
ShortProtocolReport::ShortProtocolReport(const data::TDM &dm, const CompanyTexts &company, const std::optional<IssueNote> &issue)
    : ShortProtocolReport(
          ShortProtocolSources{std::make_unique<CurrentRowSource>(dm.dbHeader),
                               std::make_unique<CurrentRowSource>(dm.dbScreed),
                               logProgramDays(dm.dbLogProgram, dm.dbPrograms,
                                              dm.dbHeader.isEmpty() ? QString() : dm.dbHeader.text(schema::fields::program_name)),
                               protocolEvidence(dm, issue), figureRules(dm.dbPostavke), notesOf(dm),
                               referenceValues(dm.dbPostavke), handoverText(dm.dbPostavke),
                               QImage::fromData(logs::storedLogo(dm.con))},
          *logs::currentLogLines(dm), company, dm.regionalSettings())
{
}

// Rebuilds the line chart from the stored points and figures on each paint.
void ShortProtocolReport::paintChart(QPainter &painter, const QRectF &box) const
{
    report::paintLineChart(painter, box, timeChart(m_chart, m_figures, m_settings));
}

} // namespace core::protocol
