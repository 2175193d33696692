// The short protocol of one log: the cover with the run's findings, one row per day, the chart over time.
#pragma once

#include "core/analysis/log_figures.h"
#include "core/analysis/reference_values.h"
#include "core/analysis/time_points.h"
#include "core/report/charted_report.h"
#include "core/protocol/protocol_evidence.h"
#include "core/protocol/protocol_layout.h"
#include "core/logs/log_notes.h"

namespace core::data {
class TDM;
} // namespace core::data

namespace core::protocol {

// What the short protocol shows of a log besides its lines.
struct ShortProtocolSources {
    std::unique_ptr<report::ReportSource> header;   // one record with the LogHeader fields
    std::unique_ptr<report::ReportSource> screed;   // the ScreedDetails fields, no record when none are entered
    std::optional<int> programDays;                 // of the log's program as it was at the import
    ProtocolEvidence evidence;                      // which issue, which device file: printed when given
    analysis::FigureRules rules;                    // the company's
    logs::LogNotes notes;                                 // CM readings and remarks entered in the protocol editor
    analysis::ReferenceValues references;           // the company's
    QString handover;                               // the sentence above the signatures
    QImage logo;                                    // the company's, on the cover; none when null
};

class ShortProtocolReport : public report::ChartedReport {
public:
    // rows: the log's lines in table order, from which the figures, days and chart are worked out.
    ShortProtocolReport(ShortProtocolSources sources, const common::LogLines &rows, const CompanyTexts &company,
                        const platform::RegionalSettings &rs);
    // The data module's current LogHeader row and its screed details, with the
    // values pending in an edit, its log's lines read one at a time (logs::currentLogLines) and the Programs
    // rows; no table object is moved. The cover names the issue when one is
    // given, and the log's original file.
    ShortProtocolReport(const data::TDM &dm, const CompanyTexts &company, const std::optional<IssueNote> &issue = std::nullopt);

    const analysis::LogFigures &figures() const { return m_figures; }
    const analysis::TimePoints &chart() const { return m_chart; }

private:
    void paintChart(QPainter &painter, const QRectF &box) const override;

    analysis::LogFigures m_figures;
    analysis::TimePoints m_chart;
    platform::RegionalSettings m_settings;
};

} // namespace core::protocol
