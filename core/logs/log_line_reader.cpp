// Steps through a log's lines in the query's order, turning each row into a line as the table object would hold it.
#include "core/logs/log_line_reader.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/db/connection.h"
#include "core/db/stored_value.h"
#include "core/schema/field_names.h"

namespace core::logs {

namespace {

// The order of logs::lineColumns(); the file reads in rowid order, a server by its rowid column.
const QString linesSql = QStringLiteral("SELECT log_date, log_time, message, set_temp, boiler_temp FROM LogData"
                                        " WHERE site_id = ?1 ORDER BY rowid");

// An integer column as the table object takes it: a number stored as text counts as that number.
std::optional<int> number(const db::Statement &read, int column)
{
    if (read.isNull(column))
        return std::nullopt;
    if (read.holdsInteger(column))
        return int(qint32(read.integer(column)));
    return common::tryTextToInt(read.text(column));
}

} // namespace

LogLineReader::LogLineReader(const db::Connection &con, const QString &siteId) : m_con(con), m_siteId(siteId)
{
    db::Statement count(con, QStringLiteral("SELECT COUNT(*) FROM LogData WHERE site_id = ?1"));
    count.bind(1, siteId);
    if (count.step())
        m_size = int(count.integer(0));
}

LogLineReader::~LogLineReader() = default;

void LogLineReader::restart() const
{
    m_read = std::make_unique<db::Statement>(m_con, linesSql);
    m_read->bind(1, m_siteId);
    m_position = -1;
}

common::LogLine LogLineReader::at(int index) const
{
    if (index == m_position)
        return m_line;
    if (!m_read || index < m_position)
        restart();
    while (m_position < index) {
        if (!m_read->step())
            throw common::Error(QStringLiteral("Die Zeile %1 der Aufzeichnung „%2“ fehlt in der Datenbank; sie wurde "
                                               "während des Lesens geändert.")
                                    .arg(index + 1)
                                    .arg(m_siteId));
        ++m_position;
    }
    const db::Statement &read = *m_read;
    m_line = common::LogLine{db::readStoredDate(read, 0), db::readStoredTime(read, 1),
                             read.isNull(2) ? QString() : QString::fromUtf8(read.utf8(2)), number(read, 3), number(read, 4)};
    return m_line;
}

std::unique_ptr<common::LogLines> currentLogLines(const data::TDM &dm)
{
    if (dm.dbHeader.isEmpty() || dm.dbHeader.isNull(schema::fields::site_id))
        return std::make_unique<common::LogLineList>();
    return std::make_unique<LogLineReader>(dm.con, dm.dbHeader.value(schema::fields::site_id).toString());
}

} // namespace core::logs
