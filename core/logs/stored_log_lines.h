// A stored log's lines as every reader of a log takes them: read one at a time from the LogData table object.
#pragma once

#include "core/common/log_line.h"
#include "core/data/table_object.h"

#include <QList>
#include <QVariant>

namespace core::logs {

// The value of a line's field, column being an index into logs::lineColumns(),
// as the table object holds it: null where the line has no value.
QVariant lineValue(const common::LogLine &line, int column);
// The same values set into a row of LogData appended unheld; fields holds
// the row's field of each of logs::lineColumns().
void setLineValues(const common::LogLine &line, const QList<int> &fields, data::TableObject::UnheldRow &row);

// The rows the LogData table object holds, in its order, each read when it
// is asked for: the table object's columns stay the one copy of the log.
// Never moves the cursor; an inactive table object has no lines.
class StoredLogLines final : public common::LogLines {
public:
    explicit StoredLogLines(const data::TableObject &logData);

    int size() const override;
    common::LogLine at(int index) const override;

private:
    const data::TableObject &m_table;
    const int m_date;
    const int m_time;
    const int m_message;
    const int m_setTemp;
    const int m_boilerTemp;
};

} // namespace core::logs
