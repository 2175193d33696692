// Storing a read log: its rows posted through the data module's table objects, in file order.
#pragma once

#include "core/import/log_parser.h"

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {
struct KeptOriginal;
} // namespace core::logs

namespace core::import {

// Appends the log's LogHeader row through dm.dbHeader (with a new site_id),
// then its copy of today's program of its name and, when given, the device
// file it was read from: the head of a log, which its own transaction stores
// whole or not at all. Nothing when the log has no header.
void storeLogHead(data::TDM &dm, const ParsedLog &log, const logs::KeptOriginal *original);

// Appends the log's lines through dm.dbData (each with a new record_id, and
// the header's site_id through the master link), then sets the header's end
// date; the log's own failure is the caller's to throw. A row that fails to
// be stored leaves nothing pending, and its failure passes on. Meant to run
// inside a transaction: each row is written as it is appended. dbData holds
// none of them afterwards: it reads the log's lines when they are asked for.
void storeLogLines(data::TDM &dm, const ParsedLog &log);

// Whether the log is stored already: a log of the same unit (serial number)
// started at the same date and time, with as many lines and the same last
// line. A log whose reading failed never counts as stored.
bool isStored(data::TDM &dm, const ParsedLog &log);

} // namespace core::import
