// Copying logs, heat-up programs and company settings from one database into another, leaving out what the target holds.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

struct CopyCounts {
    int copied = 0;
    int updated = 0;           // changed in the source since the last copy: taken over
    int skipped = 0;           // the target holds it as the source does
    int changedInTarget = 0;   // changed in the target only: kept, it goes back the other way
    int withoutKey = 0;        // no key to tell whether the target holds it: not copied
};

struct CopyReport {
    CopyCounts logs;
    CopyCounts programs;
    CopyCounts settings;
    // What the logs both hold keep beside their headers and screed details,
    // counted by log and table: the program copy, the original file, the
    // register of issued protocols, the CM readings, the remarks and the run
    // figures (a log copied whole brings its own along and is not counted here).
    CopyCounts logTables;
    // Rows named for the user: changed on both sides since the last copy
    // (left as they are on both), deleted in the source (kept in the
    // target), deleted in the target (not brought back).
    QStringList conflicts;
    QStringList deletedInSource;
    QStringList deletedInTarget;
    // The backup of the target before its first change, when it failed; the copy went on.
    std::optional<QString> backupFailure;
};

// Brings into to what from changed since the last copy between the two
// (either way), through the table objects of both; both keep a record of
// what they held alike afterwards (CopyRecord), so the copy can run there
// and back, again and again:
// - each log that to lacks, with its lines, screed details and the rest it
//   keeps (program copy, original file, issued protocols, CM readings,
//   remarks, run figures), and each log's protocol fields, status and screed
//   details that only from changed, in one transaction per log;
// - for each log both hold, each of the rest it keeps, compared on its own
//   by the log's rows there: only from changed them, they replace to's, in
//   one transaction per log;
// - the heat-up programs likewise, all in one transaction;
// - the company settings likewise; before the first copy between the two,
//   an empty value in to takes from's. One transaction;
// - the company's logo, when to has none (to's own stays).
// A row both changed is a conflict and one deleted on one side is kept on
// the other: both are listed in report, never changed. report counts as it
// goes, so that after a failure it tells what was copied before; the failed
// log, programs or settings leave nothing in to, and the failure passes on.
// Both databases are written (the record): from must be open for writing.
void copyDatabase(data::TDM &from, data::TDM &to, CopyReport &report);

} // namespace core::logs
