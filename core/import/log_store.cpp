// The import's writes: the read rows appended one after the other through the table objects.
#include "core/import/log_store.h"

#include "core/common/error.h"
#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/data/log_rules.h"

namespace core {

namespace {

// Writes the rows of one log. A line's values are set into one list, kept
// from line to line, and go to the table object as a whole row.
class RowWriter {
public:
    explicit RowWriter(TDM &dm)
        : m_dm(dm)
        , m_line(dm.dbData.fields().size())
        , m_recordId(dm.dbData.requiredFieldIndex(fields::record_id))
        , m_logDate(dm.dbData.requiredFieldIndex(fields::log_date))
        , m_logTime(dm.dbData.requiredFieldIndex(fields::log_time))
        , m_setTemp(dm.dbData.requiredFieldIndex(fields::set_temp))
        , m_boilerTemp(dm.dbData.requiredFieldIndex(fields::boiler_temp))
        , m_message(dm.dbData.requiredFieldIndex(fields::message))
    {
    }

    void header(const ParsedLog::Header &values)
    {
        TableObject &header = m_dm.dbHeader;
        QList<QVariant> row(header.fields().size());
        row[header.requiredFieldIndex(fields::site_id)] = newRecordId();
        row[header.requiredFieldIndex(fields::boiler_serial)] = values.boilerSerial;
        row[header.requiredFieldIndex(fields::start_date)] = values.startDate;
        row[header.requiredFieldIndex(fields::program_name)] = values.programName;
        row[header.requiredFieldIndex(fields::log_status)] = int(logs::NewLog);
        header.appendRecord(row);
    }

    // A new LogData row takes the current log's site_id through the master link.
    void line(const ParsedLog::Line &values)
    {
        m_line[m_recordId] = newRecordId();
        m_line[m_logDate] = values.date;
        m_line[m_logTime] = values.time;
        if (values.sample) {
            m_line[m_setTemp] = values.setTemp;
            m_line[m_boilerTemp] = values.hasBoilerTemp ? QVariant(values.boilerTemp) : QVariant();
            m_line[m_message] = QVariant();
        } else {
            m_line[m_setTemp] = QVariant();
            m_line[m_boilerTemp] = QVariant();
            m_line[m_message] = values.message;
        }
        m_dm.dbData.appendRecord(m_line);
    }

    // The end date is a change of the header row; a failure drops the change,
    // so that no later post of the table object stores it.
    void endDate(const QDate &date)
    {
        TableObject &header = m_dm.dbHeader;
        header.edit();
        try {
            header.setValue(fields::end_date, date);
            header.post();
        } catch (...) {
            header.cancel();
            throw;
        }
    }

private:
    TDM &m_dm;
    QList<QVariant> m_line;
    const int m_recordId;
    const int m_logDate;
    const int m_logTime;
    const int m_setTemp;
    const int m_boilerTemp;
    const int m_message;
};

} // namespace

void storeLog(TDM &dm, const ParsedLog &log)
{
    RowWriter writer(dm);
    if (log.header)
        writer.header(*log.header);
    for (const ParsedLog::Line &line : log.lines)
        writer.line(line);
    if (log.endDate)
        writer.endDate(*log.endDate);
    if (log.failure)
        throw Error(*log.failure);
}

} // namespace core
