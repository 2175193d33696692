// Reading one device log file into one log: a LogHeader row and one LogData row per line.
#pragma once

#include <QString>
#include <functional>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::import {

// What became of a file's log.
enum class ImportOutcome {
    Stored,
    AlreadyStored,   // the same log is in the database: passed over
};

// Reads the file (opened for reading only), decodes it and stores its log
// through dm.dbHeader and dm.dbData, unless the same log is stored already.
// Throws core::common::Error with the failure's own text; the rows stored before a
// failure stay stored, the row that was being filled is discarded. When the
// file's rows cannot be stored or committed, the error names the file and the
// cause. beforeStore runs once it is clear that the log will be stored, before
// its first write (the import's backup).
ImportOutcome importLogFile(data::TDM &dm, const QString &path, const std::function<void()> &beforeStore = {});

// The same for text already decoded; fileName names it in errors.
ImportOutcome importLogText(data::TDM &dm, const QString &text, const QString &fileName = QString());

} // namespace core::import
