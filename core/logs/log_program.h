// A log's own copy of its heat-up program: taken at the import, or at the first print of a log imported before.
#pragma once

#include <QString>

namespace core::data {
class TableObject;
class TDM;
} // namespace core::data

namespace core::logs {

// The first loaded Programs row whose name equals name, blanks around either
// and the case not counting; -1 when none does.
int programRowNamed(const data::TableObject &programs, const QString &name);

// Appends the LogProgram row of the current log: the name the log gives, with
// the days, sequence and end temperature of today's program of that name
// (empty when there is none, which is kept as well: a program made later
// under that name is not the one that ran). The import calls it inside its
// transaction, right after the log's header row.
void appendLogProgram(data::TDM &dm);

// Before a print: a log without its copy (imported before logs kept one)
// takes today's program once and keeps it. Nothing when the copy exists, the
// current row is no stored log, or the file cannot keep copies.
void keepLogProgram(data::TDM &dm);

} // namespace core::logs
