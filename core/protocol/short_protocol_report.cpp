// The short protocol's sources, made from the log's figures, and its PDF.
#include "core/protocol/short_protocol_report.h"

#include "core/analysis/figure_text.h"
#include "core/analysis/log_rows.h"
#include "core/common/conversions.h"
#include "core/data/data_module.h"
#include "core/protocol/short_protocol_layout.h"

namespace core::protocol {

namespace {

using namespace core::analysis;
using report::RecordsSource;

FieldDef textField(const QString &name)
{
    return FieldDef{name, FieldKind::LongText, 0, {}};
}

std::unique_ptr<RecordsSource> figureTexts(const LogFigures &f)
{
    const QString boiler = f.boiler ? QStringLiteral("min %1 °C, max %2 °C").arg(f.boiler->min).arg(f.boiler->max)
                                    : QString();
    const QString set = setRangeText(f.setMin, f.setMax);
    return std::make_unique<RecordsSource>(
        QList<FieldDef>{textField(figureField::duration), textField(figureField::setRange),
                        textField(figureField::boilerRange), textField(figureField::runMessages)},
        QVector<QVector<QVariant>>{{f.start.isValid() ? durationText(f.durationSeconds) : QString(),
                                    set.isEmpty() ? set : set + QStringLiteral(" °C"), boiler,
                                    QString::number(f.runMessageCount)}});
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
                        day.boiler ? QVariant(hoursText(day.secondsInBand, rs)) : QVariant(),
                        dayNotes(day, rs).join(QStringLiteral("; "))});
    }
    return std::make_unique<RecordsSource>(
        QList<FieldDef>{FieldDef{dayField::date, FieldKind::Date, 0, {}}, textField(dayField::setRange),
                        FieldDef{dayField::boilerMin, FieldKind::Integer, 0, {}}, textField(dayField::boilerMean),
                        FieldDef{dayField::boilerMax, FieldKind::Integer, 0, {}}, textField(dayField::hoursInBand),
                        textField(dayField::messages)},
        std::move(records));
}

} // namespace

ShortProtocolReport::ShortProtocolReport(std::unique_ptr<report::ReportSource> header,
                                         const QList<analysis::LogRow> &rows, ChartPoints chart,
                                         const CompanyTexts &company, const RegionalSettings &rs)
    : ChartedReport(shortProtocolLayout(company), std::move(chart), rs), m_figures(logFigures(rows))
{
    addSource(headerSource, std::move(header));
    addSource(figuresSource, figureTexts(m_figures));
    addSource(daysSource, dayRecords(m_figures, rs));
    layOut();
}

ShortProtocolReport::ShortProtocolReport(const TDM &dm, const CompanyTexts &company)
    : ShortProtocolReport(std::make_unique<report::CurrentRowSource>(dm.dbHeader), logRows(dm.dbData),
                          chartPoints(dm.dbData, protocolChartRule), company, dm.regionalSettings())
{
}

} // namespace core::protocol
