// The rows of a LogData table object as the figures read them, and the days of the program that ran.
#pragma once

#include "core/analysis/log_figures.h"

namespace core {
class TableObject;
}

namespace core::analysis {

// All loaded rows, in the table object's order, without moving its cursor.
QList<LogRow> logRows(const TableObject &logData);

// The number of days of the first loaded Programs row named programName
// (blanks around either name and the case do not count); none when no row has
// that name or its days are empty. Does not move the cursor.
std::optional<int> programDays(const TableObject &programs, const QString &programName);

} // namespace core::analysis
