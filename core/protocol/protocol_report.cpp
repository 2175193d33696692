// The protocol report over the data module or over plain sources.
#include "core/protocol/protocol_report.h"

#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/log_line_reader.h"
#include "core/protocol/protocol_sources.h"
#include "core/protocol/protocol_chart.h"

namespace core::protocol {

namespace {

// Sets the table's filter back to empty however the reading ends.
class FilterReset {
public:
    explicit FilterReset(data::TableObject &table) : m_table(table) {}
    // Runs when the reader returns or unwinds, so an exception in a filter or read still leaves
    // the table unfiltered.
    ~FilterReset()
    {
        // A destructor that throws while an exception is already unwinding calls std::terminate,
        // hence the catch-all.
        try {
            m_table.setFilterSQL(QString());
        } catch (...) {
            // The error that brought us here is the one to report.
        }
    }

private:
    data::TableObject &m_table;
};

} // namespace

// Runs one filter per key and reads settings_value from the matching row. A key with no row yields
// an empty string rather than an error.
CompanyTexts readCompanyTexts(data::TableObject &settings)
{
    CompanyTexts company;
    FilterReset reset(settings);
    const std::pair<QString, QString *> keys[] = {
        {schema::companyName, &company.name},
        {schema::companyAddress, &company.address},
        {schema::companyPhone, &company.phone},
        {schema::companyEmail, &company.email},
    };
    for (const auto &[key, text] : keys) {
        settings.setFilterSQL(QStringLiteral("%1='%2'").arg(schema::fields::setting_id, key));
        *text = settings.isEmpty() ? QString() : settings.text(schema::fields::settings_value);
    }
    // Resets the filter on the normal path so that a failure here reaches the caller; the guard's
    // reset would swallow it.
    settings.setFilterSQL(QString());
    return company;
}

// m_lineCount is read from data in the initializer list, before the body moves data into the
// report. The sources are added before layOut, which needs them to fill the bands.
ProtocolReport::ProtocolReport(std::unique_ptr<report::ReportSource> header,
                               std::unique_ptr<report::ReportSource> data, chart::ChartPoints chart,
                               const CompanyTexts &company, const platform::RegionalSettings &rs)
    : ChartedReport(protocolLayout(company), rs), m_chart(std::move(chart)), m_lineCount(data->recordCount())
{
    addSource(headerSource, std::move(header));
    addSource(dataSource, std::move(data));
    layOut();
}

// Calls logs::currentLogLines twice: one reader goes to the table's source, the other is read into
// the chart points.
ProtocolReport::ProtocolReport(const data::TDM &dm, const CompanyTexts &company)
    : ProtocolReport(std::make_unique<CurrentRowSource>(dm.dbHeader),
                     std::make_unique<LogLinesSource>(logs::currentLogLines(dm)),
                     chart::chartPoints(*logs::currentLogLines(dm), chart::protocolChartRule), company, dm.regionalSettings())
{
}

// Draws the stored chart points with the report's regional settings.
void ProtocolReport::paintChart(QPainter &painter, const QRectF &box) const
{
    paintProtocolChart(painter, box, m_chart, settings());
}

} // namespace core::protocol
