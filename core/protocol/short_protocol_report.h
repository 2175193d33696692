// The short protocol of one log: the cover with the run's figures, one row per day, the chart.
#pragma once

#include "core/analysis/log_figures.h"
#include "core/protocol/charted_report.h"
#include "core/protocol/protocol_layout.h"

namespace core {
class TDM;
}

namespace core::protocol {

class ShortProtocolReport : public ChartedReport {
public:
    // header: one record with the LogHeader fields; rows: the log's lines in
    // table order, from which the figures and days are worked out.
    ShortProtocolReport(std::unique_ptr<report::ReportSource> header, const QList<analysis::LogRow> &rows,
                        ChartPoints chart, const CompanyTexts &company, const RegionalSettings &rs);
    // The data module's current LogHeader row, with the values pending in an
    // edit, and the LogData rows it holds; neither table object is moved.
    ShortProtocolReport(const TDM &dm, const CompanyTexts &company);

    const analysis::LogFigures &figures() const { return m_figures; }

private:
    analysis::LogFigures m_figures;
};

} // namespace core::protocol
