// The import's writes: the read rows appended one after the other through the table objects.
#include "core/import/log_store.h"

#include "core/logs/run_figures.h"

#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/logs/log_program.h"
#include "core/logs/log_rules.h"
#include "core/logs/original_files.h"
#include "core/logs/stored_log_lines.h"
#include "core/logs/stored_logs.h"
#include "core/schema/field_values.h"

#include <future>

namespace core::import {

namespace {

// Writes the rows of one log. A line's values are set into one list, kept
// from line to line, and go to the table object as a whole row.
class RowWriter {
public:
    explicit RowWriter(data::TDM &dm)
        : m_dm(dm)
        , m_line(dm.dbData.fields().size())
        , m_recordId(dm.dbData.requiredFieldIndex(schema::fields::record_id))
        , m_logDate(dm.dbData.requiredFieldIndex(schema::fields::log_date))
        , m_logTime(dm.dbData.requiredFieldIndex(schema::fields::log_time))
        , m_setTemp(dm.dbData.requiredFieldIndex(schema::fields::set_temp))
        , m_boilerTemp(dm.dbData.requiredFieldIndex(schema::fields::boiler_temp))
        , m_message(dm.dbData.requiredFieldIndex(schema::fields::message))
    {
        for (const QString &name : logs::lineColumns())
            m_lineColumns.append(dm.dbData.requiredFieldIndex(name));
    }

    void header(const ParsedLog::Header &values)
    {
        data::TableObject &header = m_dm.dbHeader;
        QList<QVariant> row(header.fields().size());
        row[header.requiredFieldIndex(schema::fields::site_id)] = common::newRecordId();
        row[header.requiredFieldIndex(schema::fields::boiler_serial)] = values.boilerSerial;
        row[header.requiredFieldIndex(schema::fields::start_date)] = values.startDate;
        row[header.requiredFieldIndex(schema::fields::program_name)] = values.programName;
        row[header.requiredFieldIndex(schema::fields::log_status)] = int(logs::NewLog);
        header.appendRecord(row);
    }

    // The new LogData rows take the current log's site_id through the master
    // link; dbData holds none of them, so that the import's memory does not
    // grow with the log.
    void lines(const common::LogLineList &values)
    {
        m_dm.dbData.appendUnheld(int(values.size()), [&](int i, data::TableObject::UnheldRow &row) {
            row.setText(m_recordId, common::newRecordIdChars().view());
            logs::setLineValues(values.at(i), m_lineColumns, row);
        });
    }

    // A line's row, its values as given (the table object converts them to the fields).
    const QList<QVariant> &lineRow(const common::LogLine &values)
    {
        m_line[m_recordId] = common::newRecordId();
        for (int column = 0; column < m_lineColumns.size(); ++column)
            m_line[m_lineColumns.at(column)] = logs::lineValue(values, column);
        return m_line;
    }

    // The log's identity, each value converted as its field stores it.
    logs::LogIdentity identity(const ParsedLog &log)
    {
        const data::TableObject &header = m_dm.dbHeader;
        const data::TableObject &data = m_dm.dbData;
        const platform::RegionalSettings &rs = m_dm.regionalSettings();
        const auto stored = [&rs](const data::TableObject &table, const QString &field, const QVariant &value) {
            return schema::convertFieldValue(table.field(field), value, rs);
        };
        logs::LogIdentity id;
        id.boilerSerial = stored(header, schema::fields::boiler_serial, log.header->boilerSerial);
        id.startDate = stored(header, schema::fields::start_date, log.header->startDate);
        const common::LogLine first = log.lines.at(0);
        id.firstDate = stored(data, schema::fields::log_date, first.date);
        id.firstTime = stored(data, schema::fields::log_time, first.time);
        id.lineCount = log.lines.size();
        const QList<QVariant> &last = lineRow(log.lines.at(log.lines.size() - 1));
        id.lastDate = stored(data, schema::fields::log_date, last.at(m_logDate));
        id.lastTime = stored(data, schema::fields::log_time, last.at(m_logTime));
        id.lastSetTemp = stored(data, schema::fields::set_temp, last.at(m_setTemp));
        id.lastBoilerTemp = stored(data, schema::fields::boiler_temp, last.at(m_boilerTemp));
        id.lastMessage = stored(data, schema::fields::message, last.at(m_message));
        return id;
    }

    // The end date is a change of the header row; a failure drops the change,
    // so that no later post of the table object stores it.
    void endDate(const QDate &date)
    {
        data::TableObject &header = m_dm.dbHeader;
        header.edit();
        try {
            header.setValue(schema::fields::end_date, date);
            header.post();
        } catch (...) {
            header.cancel();
            throw;
        }
    }

private:
    data::TDM &m_dm;
    QList<QVariant> m_line;
    const int m_recordId;
    const int m_logDate;
    const int m_logTime;
    const int m_setTemp;
    const int m_boilerTemp;
    const int m_message;
    // Where each of logs::lineColumns() stands in the row.
    QList<int> m_lineColumns;
};

} // namespace

bool isStored(data::TDM &dm, const ParsedLog &log)
{
    // A log that failed part-way was stored up to its failure: read again,
    // that part is what is compared, so that it is not stored once more.
    if (!log.header || log.lines.size() == 0)
        return false;
    return logs::logIsStored(dm.con, RowWriter(dm).identity(log));
}

void storeLogHead(data::TDM &dm, const ParsedLog &log, const logs::KeptOriginal *original)
{
    if (!log.header)
        return;
    RowWriter(dm).header(*log.header);
    // A file that cannot keep them (opened before they existed and read-only)
    // takes the log without its keepsakes, as it takes it without screed details.
    if (!dm.keepsakesUnavailable().isEmpty())
        return;
    logs::appendLogProgram(dm);
    if (original)
        logs::storeOriginal(dm.con, dm.dbHeader.value(schema::fields::site_id).toString(), *original);
}

void storeLogLines(data::TDM &dm, const ParsedLog &log)
{
    // The units' overview adds these up; a file that cannot keep them gets
    // them made when it can. While a server writes the rows, this program
    // mostly waits, so they are worked out meanwhile on a second core; a
    // file's rows keep this core busy, and a second thread would only add
    // its memory.
    const bool keepFigures = log.header && dm.figuresUnavailable().isEmpty();
    std::future<logs::RunFigures> figures;
    if (keepFigures)
        figures = std::async(dm.con.isServer() ? std::launch::async : std::launch::deferred,
                             [&log] { return logs::runFiguresOf(log.lines); });
    RowWriter writer(dm);
    writer.lines(log.lines);
    if (log.endDate)
        writer.endDate(*log.endDate);
    if (keepFigures)
        logs::storeRunFigures(dm.con, dm.dbHeader.text(schema::fields::site_id), figures.get());
}

} // namespace core::import
