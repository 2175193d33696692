// The PDF protocol of one log: the layout filled from its header row, its lines and the company texts.
#pragma once

#include "core/chart/chart_points.h"
#include "core/report/charted_report.h"
#include "core/protocol/protocol_layout.h"

namespace core::data {
class TableObject;
class TDM;
} // namespace core::data

namespace core::protocol {

// Reads the four company texts through the Settings table object's filter,
// one key at a time (a key without a row gives an empty text), and sets the
// filter back to empty afterwards, also when reading fails, so that the table
// again holds all its rows.
CompanyTexts readCompanyTexts(data::TableObject &settings);

class ProtocolReport : public report::ChartedReport {
public:
    // header: one record with the LogHeader fields; data: the log's lines.
    ProtocolReport(std::unique_ptr<report::ReportSource> header, std::unique_ptr<report::ReportSource> data,
                   chart::ChartPoints chart, const CompanyTexts &company, const platform::RegionalSettings &rs);
    // The data module's current LogHeader row, with the values pending in an
    // edit, and its log's lines read one at a time (logs::currentLogLines);
    // no table object is moved.
    ProtocolReport(const data::TDM &dm, const CompanyTexts &company);

    const chart::ChartPoints &chart() const { return m_chart; }
    int lineCount() const { return m_lineCount; }

private:
    void paintChart(QPainter &painter, const QRectF &box) const override;

    chart::ChartPoints m_chart;
    int m_lineCount = 0;
};

} // namespace core::protocol
