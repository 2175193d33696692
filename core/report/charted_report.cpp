// Owns a report's sources and layout, and writes it with its chart.
#include "core/report/charted_report.h"

namespace core::report {

// Copies rs into m_settings, so the report keeps its own regional settings after the caller's
// object goes away.
ChartedReport::ChartedReport(ReportTemplate layout, const platform::RegionalSettings &rs)
    : m_template(std::move(layout)), m_settings(rs)
{
}

ChartedReport::~ChartedReport() = default;

void ChartedReport::addSource(const QString &name, std::unique_ptr<ReportSource> source)
{
    // The raw pointer is taken before the move, because source is empty afterwards; m_sources
    // lends it to the template by name, while m_owned keeps it alive for as long as the report
    // lives.
    m_sources.insert(name, source.get());
    m_owned.push_back(std::move(source));
}

void ChartedReport::layOut()
{
    m_layout = std::make_unique<ReportLayout>(m_template, m_sources, m_fitter, m_settings);
}

bool ChartedReport::writePdf(const QString &path, const Progress &progress) const
{
    const auto chartPainter = [this](QPainter &painter, const PlacedChart &chart) {
        paintChart(painter, chart.box);
    };
    // m_layout is dereferenced here, so layOut must already have run.
    return report::writePdf(*m_layout, path, chartPainter, progress);
}

} // namespace core::report
