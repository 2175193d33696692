// The device log file reader: lines by kind, values converted and stored in file order.
#include "core/import/log_file_reader.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/data/log_rules.h"
#include "core/import/log_text.h"
#include "platform/file_reading.h"

#include <new>

namespace core {

namespace {

// Writes the lines of one file. Remembers the table object whose row it is
// filling, so that a failure can discard exactly that row.
class LogWriter {
public:
    explicit LogWriter(TDM &dm)
        : m_dm(dm), m_rs(dm.regionalSettings()), m_today(QDate::currentDate())
    {
    }

    void write(const QString &text)
    {
        const qsizetype n = countLines(text);
        LineCursor lines(text);
        QStringView line;
        for (qsizetype i = 0; lines.next(line); ++i) {
            const QStringList fields = splitFields(line, kFieldsRead);
            // A file of one line has only its header line: the log is stored
            // without an end date, like a recording cut short.
            if (i == 0)
                headerLine(fields);
            else if (i < n - 1)
                entryLine(fields);
            else
                endLine(fields);
        }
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
    // The most fields a kind of line reads: the header line's five.
    static constexpr qsizetype kFieldsRead = 5;

    static const QString &field(const QStringList &fields, int index)
    {
        if (index >= fields.size())
            throw Error(QStringLiteral("List index out of bounds (%1)").arg(index));
        return fields.at(index);
    }

    QDate date(const QStringList &fields, int index) const { return textToDate(field(fields, index), m_rs, m_today); }
    QTime time(const QStringList &fields, int index) const { return textToTime(field(fields, index), m_rs); }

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

    void headerLine(const QStringList &fields)
    {
        TableObject &header = m_dm.dbHeader;
        start(header);
        header.setValue(fields::site_id, newRecordId());
        header.setValue(fields::boiler_serial, field(fields, 0));
        header.setValue(fields::start_date, date(fields, 1));
        header.setValue(fields::program_name, field(fields, 3));
        header.setValue(fields::log_status, logs::NewLog);
        store(header);

        TableObject &data = startData();
        data.setValue(fields::log_date, date(fields, 1));
        data.setValue(fields::log_time, time(fields, 2));
        data.setValue(fields::message, field(fields, 4));
        store(data);
    }

    void entryLine(const QStringList &fields)
    {
        TableObject &data = startData();
        data.setValue(fields::log_date, date(fields, 0));
        data.setValue(fields::log_time, time(fields, 1));
        const QString &reading = field(fields, 2);
        QString setTemp = reading;
        setTemp.remove(QLatin1Char('C'));
        if (const auto temperature = tryTextToInt(setTemp)) {
            data.setValue(fields::set_temp, *temperature);
            QString boilerTemp = field(fields, 3);
            boilerTemp.remove(QLatin1Char('C'));
            // Empty stores an empty temperature. A text that is no integer
            // goes to the field as text, which rejects it with its own message.
            if (boilerTemp.isEmpty())
                data.setValue(fields::boiler_temp, QVariant());
            else if (const auto boiler = tryTextToInt(boilerTemp))
                data.setValue(fields::boiler_temp, *boiler);
            else
                data.setText(fields::boiler_temp, boilerTemp);
        } else {
            data.setValue(fields::message, reading);
        }
        store(data);
    }

    void endLine(const QStringList &fields)
    {
        TableObject &data = startData();
        data.setValue(fields::log_date, date(fields, 0));
        data.setValue(fields::log_time, time(fields, 1));
        data.setValue(fields::message, field(fields, 2));
        store(data);

        TableObject &header = m_dm.dbHeader;
        header.edit();
        m_filling = &header;
        header.setValue(fields::end_date, date(fields, 0));
        store(header);
    }

    // A new LogData row takes the current log's site_id through the master link.
    TableObject &startData()
    {
        start(m_dm.dbData);
        m_dm.dbData.setValue(fields::record_id, newRecordId());
        return m_dm.dbData;
    }

    TDM &m_dm;
    const RegionalSettings m_rs;
    const QDate m_today;
    TableObject *m_filling = nullptr;
};

} // namespace

void importLogText(TDM &dm, const QString &text, const QString &fileName)
{
    // A change that another dialog left pending is saved on its own, before
    // the file's transaction: a failure of the file never takes it along.
    dm.dbHeader.settle();
    LogWriter writer(dm);
    // The rows of one file are written in one transaction: each row still
    // counts as stored the moment it is posted (a failing line leaves exactly
    // what row-by-row writes would leave), but the file costs one disk sync
    // instead of one per line.
    dm.storeInTransaction(QStringLiteral("The log file \"%1\" was not stored: ").arg(fileName), TDM::OnFailure::KeepStored, [&] {
        try {
            writer.write(text);
        } catch (...) {
            writer.discardPending();
            throw;
        }
    });
}

void importLogFile(TDM &dm, const QString &path)
{
    try {
        QByteArray bytes;
        QString reason;
        if (!platform::readWholeFile(path, bytes, reason))
            throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
        const QString text = decodeLogText(bytes);
        bytes.clear();
        importLogText(dm, text, path);
    } catch (const std::bad_alloc &) {
        // The rows stored before stay stored, as after any other failure.
        throw Error(QStringLiteral("Not enough memory to read file \"%1\".").arg(path));
    }
}

} // namespace core
