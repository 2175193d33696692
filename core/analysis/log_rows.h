// The rows of a LogData table object as the figures read them.
#pragma once

#include "core/analysis/log_figures.h"

namespace core {
class TableObject;
}

namespace core::analysis {

// All loaded rows, in the table object's order, without moving its cursor.
QList<LogRow> logRows(const TableObject &logData);

} // namespace core::analysis
