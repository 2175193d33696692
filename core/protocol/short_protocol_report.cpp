// The short protocol's sources, made from the log's figures, and its chart over time.
#include "core/protocol/short_protocol_report.h"

#include "core/analysis/figure_text.h"
#include "core/analysis/figure_rules.h"
#include "core/analysis/program_days.h"
#include "core/chart/chart_points.h"
#include "core/common/conversions.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/company_logo.h"
#include "core/logs/stored_log_lines.h"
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

FieldDef textField(const QString &name)
{
    return FieldDef{name, FieldKind::LongText, 0, {}};
}

// The display text of a field of the source's first record; empty without one.
QString fieldText(const ReportSource &source, const QString &field, const RegionalSettings &rs)
{
    const int index = source.fieldIndex(field);
    if (source.recordCount() == 0 || index < 0)
        return {};
    return report::displayText(source.fields().at(index), source.value(0, index), rs).trimmed();
}

// A finding's value as a page can hold it: control characters, which fonts
// draw as boxes, become spaces, and a text longer than a page's worth ends in "…".
QString printableText(const QString &text)
{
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
    explicit PrintableHeader(std::unique_ptr<ReportSource> source) : m_source(std::move(source)) {}

    int recordCount() const override { return m_source->recordCount(); }
    const QList<FieldDef> &fields() const override { return m_source->fields(); }
    QVariant value(int record, int field) const override
    {
        const QVariant value = m_source->value(record, field);
        if (value.typeId() != QMetaType::QString)
            return value;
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

class Findings {
public:
    void heading(const QString &text)
    {
        if (!m_records.isEmpty())
            m_records.append({QString(), QString(), QString()});
        m_records.append({text, QString(), QString()});
    }
    void line(const QString &label, const QString &value) { m_records.append({QString(), label, printableText(value)}); }
    template <typename T, typename Text>
    void list(const Listed<T> &listed, const Text &text)
    {
        for (qsizetype i = 0; i < listed.items.size() && i < coverListed; ++i)
            line(QString(), text(listed.items.at(i)));
        const int shown = int(std::min<qsizetype>(listed.items.size(), coverListed));
        if (listed.count > shown)
            line(QString(), moreText(listed.count - shown));
    }

    std::unique_ptr<RecordsSource> source()
    {
        return std::make_unique<RecordsSource>(
            QList<FieldDef>{textField(findingField::heading), textField(findingField::label), textField(findingField::value)},
            std::move(m_records));
    }

private:
    QVector<QVector<QVariant>> m_records;
};

// Under the site data: which issue the paper is and which device file it was
// made from, so that a reader can hold it against the register and the file.
void evidenceLines(Findings &out, const ProtocolEvidence &evidence)
{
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
    const QString aborted = abortedRunText(sources.programDays, f);
    if (!aborted.isEmpty())
        out.heading(aborted);
}

// How often the unit wrote, so that a reader can weigh the figures of a sparse log.
void recordingFindings(Findings &out, const LogFigures &f)
{
    out.line(QStringLiteral("Übliches Intervall:"), usualIntervalText(f));
}

// The planned ways into a new band, apart from the deviations, so that a
// reader sees how long each took and none reads as a fault.
void rampFindings(Findings &out, const LogFigures &f, const RegionalSettings &rs)
{
    if (f.ramps.count == 0)
        return;
    out.heading(rampsLabel);
    out.list(f.ramps, [&](const Ramp &ramp) { return rampText(ramp, rs); });
}

std::unique_ptr<RecordsSource> findings(const ShortProtocolSources &sources, const LogFigures &f, const RegionalSettings &rs)
{
    Findings out;
    const auto header = [&](const QString &field) { return fieldText(*sources.header, field, rs); };
    abortFindings(out, sources, f);
    out.heading(QStringLiteral("Angaben"));
    out.line(QStringLiteral("Referenz:"), header(fields::reference));
    out.line(QStringLiteral("Datum des Protokolls:"), header(fields::report_date));
    out.line(QStringLiteral("Seriennummer des Geräts:"), header(fields::boiler_serial));
    out.line(QStringLiteral("Erstellt durch:"), header(fields::created_by));
    evidenceLines(out, sources.evidence);

    const auto screed = [&](const QString &field) { return fieldText(*sources.screed, field, rs); };
    const QString type = screed(fields::screed_type);
    const QString thickness = screed(fields::screed_thickness);
    const QString laid = screed(fields::laying_date);
    const QString cm = screed(fields::cm_value);
    const QString cmDate = screed(fields::cm_date);
    if (!(type + thickness + laid + cm + cmDate).isEmpty()) {
        out.heading(QStringLiteral("Estrich"));
        if (!type.isEmpty())
            out.line(QStringLiteral("Estrichart:"), type);
        if (!thickness.isEmpty())
            out.line(QStringLiteral("Estrichdicke:"), thickness);
        if (!laid.isEmpty())
            out.line(QStringLiteral("Einbaudatum:"), laid);
        if (!cm.isEmpty() || !cmDate.isEmpty())
            out.line(QStringLiteral("CM-Messung:"),
                     cmDate.isEmpty() ? cm : (cm.isEmpty() ? QStringLiteral("am ") + cmDate : QStringLiteral("%1 am %2").arg(cm, cmDate)));
    }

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
    out.list(f.interruptions, [&](const Interruption &pause) { return periodText(pause.start, pause.end, rs); });

    out.heading(QStringLiteral("Abweichungen (ab %1 außerhalb ±%2 °C)").arg(durationText(minDeviationSeconds)).arg(bandDegrees));
    out.line(QStringLiteral("Abweichungen:"), deviationCountText(f));
    out.list(f.deviations, [&](const OutsideStretch &stretch) { return deviationText(stretch, rs); });

    rampFindings(out, f, rs);
    return out.source();
}

std::unique_ptr<RecordsSource> dayRecords(const LogFigures &f, const RegionalSettings &rs)
{
    QVector<QVector<QVariant>> records;
    records.reserve(f.days.size());
    for (const DayFigures &day : f.days) {
        const auto boilerValue = [&](auto pick) { return day.boiler ? QVariant(pick(*day.boiler)) : QVariant(); };
        records.append({day.date, setRangeText(day.setMin, day.setMax),
                        boilerValue([](const BoilerStats &b) { return b.min; }),
                        day.boiler ? QVariant(meanText(day.boiler->mean, rs)) : QVariant(),
                        boilerValue([](const BoilerStats &b) { return b.max; }),
                        dayHoursInBandText(day, rs),
                        dayNotes(day, rs).join(dayNoteSeparator), dayNoteCount(day)});
    }
    return std::make_unique<RecordsSource>(
        QList<FieldDef>{FieldDef{dayField::date, FieldKind::Date, 0, {}}, textField(dayField::setRange),
                        FieldDef{dayField::boilerMin, FieldKind::Integer, 0, {}}, textField(dayField::boilerMean),
                        FieldDef{dayField::boilerMax, FieldKind::Integer, 0, {}}, textField(dayField::hoursInBand),
                        textField(dayField::notes), FieldDef{dayField::noteCount, FieldKind::Integer, 0, {}}},
        std::move(records));
}

// The set line drawn over the boiler line, so that the boiler's swings
// around it never hide the program; the interruptions shaded, x counted
// from the run's first time as the points are.
report::LineChart timeChart(const analysis::TimePoints &points, const LogFigures &f, const RegionalSettings &rs)
{
    report::LineChart chart;
    chart.series = {report::ChartSeries{setTempTitle(), report::setTempColour, points.setTemp, 1},
                    report::ChartSeries{boilerTempTitle(), report::boilerTempColour, points.boilerTemp, 0}};
    chart.xHigh = points.span;
    for (const Interruption &pause : f.interruptions.items)
        chart.shaded.append({double(f.start.secsTo(pause.start)), double(f.start.secsTo(pause.end))});
    chart.shadedTitle = QStringLiteral("Unterbrechung");
    for (const auto &[x, day] : points.midnights)
        chart.xLabels.append({x, dateToText(day, rs)});
    std::optional<ValueSpan> values;
    for (const QList<QList<QPointF>> *lines : {&points.setTemp, &points.boilerTemp}) {
        for (const QList<QPointF> &line : *lines) {
            for (const QPointF &p : line)
                values = values ? ValueSpan{std::min(values->low, p.y()), std::max(values->high, p.y())}
                                : ValueSpan{p.y(), p.y()};
        }
    }
    // A degree of room above and below, so that no line runs along the plot's edge.
    if (values)
        chart.values = ValueSpan{values->low - 1, values->high + 1};
    return chart;
}

} // namespace

ShortProtocolReport::ShortProtocolReport(ShortProtocolSources sources, const LogLines &rows,
                                         const CompanyTexts &company, const RegionalSettings &rs)
    : ChartedReport(shortProtocolLayout(company, sources.logo), rs), m_figures(logFigures(rows, sources.rules)), m_chart(analysis::timePoints(rows)),
      m_settings(rs)
{
    addSource(findingsSource, findings(sources, m_figures, rs));
    addSource(headerSource, std::make_unique<PrintableHeader>(std::move(sources.header)));
    addSource(daysSource, dayRecords(m_figures, rs));
    layOut();
}

ShortProtocolReport::ShortProtocolReport(const TDM &dm, const CompanyTexts &company, const std::optional<IssueNote> &issue)
    : ShortProtocolReport(
          ShortProtocolSources{std::make_unique<CurrentRowSource>(dm.dbHeader),
                               std::make_unique<CurrentRowSource>(dm.dbScreed),
                               logProgramDays(dm.dbLogProgram, dm.dbPrograms,
                                              dm.dbHeader.isEmpty() ? QString() : dm.dbHeader.text(fields::program_name)),
                               protocolEvidence(dm, issue), figureRules(dm.dbPostavke),
                               QImage::fromData(storedLogo(dm.con))},
          StoredLogLines(dm.dbData), company, dm.regionalSettings())
{
}

void ShortProtocolReport::paintChart(QPainter &painter, const QRectF &box) const
{
    report::paintLineChart(painter, box, timeChart(m_chart, m_figures, m_settings));
}

} // namespace core::protocol
