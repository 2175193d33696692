// A report laid out from a fixed template over named sources, with a chart painted into its chart objects.
#pragma once

#include "core/report/pdf_writer.h"
#include "core/report/report_layout.h"

#include <memory>
#include <vector>

namespace core::report {

// What the full and the short protocol share: the sources they own, the
// layout over them and the writing with the chart painted in.
class ChartedReport {
public:
    virtual ~ChartedReport();
    // The layout holds references into the report.
    ChartedReport(const ChartedReport &) = delete;
    ChartedReport &operator=(const ChartedReport &) = delete;

    const ReportLayout &layout() const { return *m_layout; }

    // See writePdf.
    bool writePdf(const QString &path, const Progress &progress = {}) const;

protected:
    // Values are shown by the regional settings rs.
    ChartedReport(ReportTemplate layout, const platform::RegionalSettings &rs);
    // The template's expressions read the source by this name; the report keeps it.
    void addSource(const QString &name, std::unique_ptr<ReportSource> source);
    // Lays the report out once every source is added.
    void layOut();
    const platform::RegionalSettings &settings() const { return m_settings; }
    // Draws the report's chart into box (px at 96 per inch).
    virtual void paintChart(QPainter &painter, const QRectF &box) const = 0;

private:
    std::vector<std::unique_ptr<ReportSource>> m_owned;
    ReportTemplate m_template;
    ReportData m_sources;
    TextFitter m_fitter;
    const platform::RegionalSettings m_settings;
    std::unique_ptr<ReportLayout> m_layout;
};

} // namespace core::report
