// Storing a read log: its rows posted through the data module's table objects, in file order.
#pragma once

#include "core/import/log_parser.h"

namespace core {

class TDM;

// Posts the log's LogHeader row through dm.dbHeader, its lines through
// dm.dbData (each with a new record_id, and the header's site_id through the
// master link) and then the end date; then throws the log's failure. A
// failure while storing discards the row being filled and passes on. Meant
// to run inside a transaction: each row is written when it is posted.
void storeLog(TDM &dm, const ParsedLog &log);

} // namespace core
