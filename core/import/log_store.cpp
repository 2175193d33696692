// The import's writes: the read rows posted one after the other through the table objects.
#include "core/import/log_store.h"

#include "core/common/error.h"
#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/data/log_rules.h"

namespace core {

namespace {

// Posts rows. Remembers the table object whose row it is filling, so that a
// failure can discard exactly that row.
class RowWriter {
public:
    explicit RowWriter(TDM &dm) : m_dm(dm) {}

    void header(const ParsedLog::Header &values)
    {
        TableObject &header = m_dm.dbHeader;
        start(header);
        header.setValue(fields::site_id, newRecordId());
        header.setValue(fields::boiler_serial, values.boilerSerial);
        header.setValue(fields::start_date, values.startDate);
        header.setValue(fields::program_name, values.programName);
        header.setValue(fields::log_status, logs::NewLog);
        store(header);
    }

    // A new LogData row takes the current log's site_id through the master link.
    void line(const ParsedLog::Line &values)
    {
        TableObject &data = m_dm.dbData;
        start(data);
        data.setValue(fields::record_id, newRecordId());
        data.setValue(fields::log_date, values.date);
        data.setValue(fields::log_time, values.time);
        if (values.sample) {
            data.setValue(fields::set_temp, values.setTemp);
            data.setValue(fields::boiler_temp, values.hasBoilerTemp ? QVariant(values.boilerTemp) : QVariant());
        } else {
            data.setValue(fields::message, values.message);
        }
        store(data);
    }

    void endDate(const QDate &date)
    {
        TableObject &header = m_dm.dbHeader;
        header.edit();
        m_filling = &header;
        header.setValue(fields::end_date, date);
        store(header);
    }

    // Drops the row being filled, so that no later append of its table object
    // stores it with partial values.
    void discardPending()
    {
        if (m_filling && m_filling->isEditing())
            m_filling->cancel();
        m_filling = nullptr;
    }

private:
    void start(TableObject &table)
    {
        m_filling = nullptr;
        table.append();
        m_filling = &table;
    }

    void store(TableObject &table)
    {
        table.post();
        m_filling = nullptr;
    }

    TDM &m_dm;
    TableObject *m_filling = nullptr;
};

} // namespace

void storeLog(TDM &dm, const ParsedLog &log)
{
    RowWriter writer(dm);
    try {
        if (log.header)
            writer.header(*log.header);
        for (const ParsedLog::Line &line : log.lines)
            writer.line(line);
        if (log.endDate)
            writer.endDate(*log.endDate);
    } catch (...) {
        writer.discardPending();
        throw;
    }
    if (log.failure)
        throw Error(*log.failure);
}

} // namespace core
