// Whether a log is already stored: what the import compares before it stores a file a second time.
#pragma once

#include <QVariant>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::logs {

// What tells one device log from another: the unit's serial number, when the
// program started (the header's start date, the first line's date and time),
// how many lines it has and its last line. Each value as the table objects
// store it (null where a field stays empty).
struct LogIdentity {
    QVariant boilerSerial, startDate, firstDate, firstTime;
    int lineCount = 0;
    // The last line's log_date, log_time, set_temp, boiler_temp and message.
    QVariant lastDate, lastTime, lastSetTemp, lastBoilerTemp, lastMessage;
};

// Whether a log with this identity is stored in the file.
bool logIsStored(const db::Connection &con, const LogIdentity &log);

} // namespace core::logs
