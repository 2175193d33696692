// Taking programs read from a unit's program file into the Programs table.
#pragma once

#include "core/programs/program_values.h"

#include <QList>
#include <QString>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::programs {

enum class StoredMatch {
    New,       // no stored program has its name
    Same,      // a stored program has the same name, days, sequence and end temperature
    Differs,   // a stored program has its name but other values
};

StoredMatch matchStored(const ProgramValues &program, const QList<ProgramValues> &stored);
// "neu", "gleich" or "abweichend", as the lists show it.
QString storedMatchText(StoredMatch match);

// Settles a pending change of dbPrograms, then appends the programs as new
// unlocked rows (a fresh identifier each, no status) in one transaction: all
// of them or, when one fails, none. A program equal to a stored one, or to one
// taken in before it, is not stored again. Returns how many rows were stored.
int takeInPrograms(data::TDM &dm, const QList<ProgramValues> &programs);

} // namespace core::programs
