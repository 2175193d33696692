// The days of the heat-up program that ran: the log's own copy, else the Programs table object.
#pragma once

#include <QString>
#include <optional>

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::analysis {

// The number of days of the first loaded Programs row named programName
// (blanks around either name and the case do not count); none when no row has
// that name or its days are empty. Does not move the cursor.
std::optional<int> programDays(const data::TableObject &programs, const QString &programName);

// The days of the log's own program copy (the current LogProgram row) when it
// has one, even when they are empty; else programDays over today's Programs.
std::optional<int> logProgramDays(const data::TableObject &logProgram, const data::TableObject &programs, const QString &programName);

} // namespace core::analysis
