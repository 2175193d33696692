// Copying logs, heat-up programs and company settings from one database into another, leaving out what the target holds.
#pragma once

#include <QString>
#include <optional>

namespace core {

class TDM;

struct CopyCounts {
    int copied = 0;
    int skipped = 0;      // the target holds it already
    int withoutKey = 0;   // no key to tell whether the target holds it: not copied
};

struct CopyReport {
    CopyCounts logs;
    CopyCounts programs;
    CopyCounts settings;
    // The backup of the target before its first change, when it failed; the copy went on.
    std::optional<QString> backupFailure;
};

// Copies into to what it lacks of from, through the table objects of both:
// - each log (its LogHeader row, its LogData lines and its screed details)
//   whose site_id to does not hold, in one transaction of its own;
// - the heat-up programs whose program_id to does not hold, all in one transaction;
// - the company settings: a key to lacks as its whole row, and a value into
//   a key to holds with an empty value; a value to holds is kept. One transaction.
// So it can run again and again: a second run copies nothing. report counts
// as it goes, so that after a failure it tells what was copied before; the
// failed log, programs or settings leave nothing in to, and the failure
// passes on.
void copyDatabase(TDM &from, TDM &to, CopyReport &report);

} // namespace core
