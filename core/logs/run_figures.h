// A log's run figures (run time, days in use, fault messages), kept in RunFigures for the units' overview.
#pragma once

#include "core/common/log_line.h"

#include <QString>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

struct RunFigures {
    qint64 runSeconds = 0;   // from the first to the last line, interruptions left out
    int days = 0;            // calendar days with lines
    int faultMessages = 0;   // messages other than the start and the end line
};

// By the one rule of the log's figures (core::analysis::logFigures).
RunFigures runFiguresOf(const common::LogLines &lines);

// Stores the figures of the log siteId in place of any it had; part of the
// caller's transaction.
void storeRunFigures(const db::Connection &con, const QString &siteId, const RunFigures &figures);

// Makes the figures of every stored log that has none (logs stored before
// the table existed, or by a program that did not keep them), each log read
// once, all in one transaction. Returns how many were made.
int completeRunFigures(data::TDM &dm);

} // namespace core::logs
