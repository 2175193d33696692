// A stored log's lines read from the database as they are asked for, one query stepped through, never held whole.
#pragma once

#include "core/common/log_line.h"

#include <QString>
#include <memory>

namespace core::db {
class Connection;
class Statement;
} // namespace core::db

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

// The LogData rows of one log in file order, as the table object that
// follows the log would hold them, each read when it is asked for: a long
// log costs the memory of one line. The count is read when the reader is
// made. Lines asked for in ascending order (every pass of the figures, the
// chart, a protocol's table, the export) cost one step each; an earlier line
// reads the log from its start again. While the reader steps through its
// query, a server's connection serves other statements only by taking the
// rest of the rows in first: a reader's user reads the lines between its
// other reads, not among them.
class LogLineReader final : public common::LogLines {
public:
    LogLineReader(const db::Connection &con, const QString &siteId);
    ~LogLineReader() override;
    LogLineReader(const LogLineReader &) = delete;
    LogLineReader &operator=(const LogLineReader &) = delete;

    int size() const override { return m_size; }
    common::LogLine at(int index) const override;

private:
    void restart() const;

    const db::Connection &m_con;
    const QString m_siteId;
    int m_size = 0;
    mutable std::unique_ptr<db::Statement> m_read;
    mutable int m_position = -1;   // the line the statement stands on; -1 before the first
    mutable common::LogLine m_line;
};

// The lines of the data module's current log (none without a current log),
// read as LogLineReader reads them, whether or not dbData holds them.
std::unique_ptr<common::LogLines> currentLogLines(const data::TDM &dm);

} // namespace core::logs
