// Reading a device log's text into the rows the import stores: the header line's values, one row per line, the end date.
#pragma once

#include "core/common/conversions.h"
#include "core/common/log_line.h"

#include <QDate>
#include <QString>
#include <optional>

namespace core::import {

// What a log file gives, value by value as the table objects store it (text
// cut to its field's size), in file order. Reading stops at the first failing
// line: the rows complete before it are here, the one it was filling is not.
struct ParsedLog {
    // The header line's values for the LogHeader row; log_status is a new log's.
    struct Header {
        QString boilerSerial;
        QDate startDate;
        QString programName;
    };
    std::optional<Header> header;
    // The LogData rows: the header line's and the end line's messages, and
    // each entry line's sample or message.
    common::LogLineList lines;
    // The end line's date, when there is an end line and it was read.
    std::optional<QDate> endDate;
    // The first failure's text, as the import reports it.
    std::optional<QString> failure;
};

// Reads the lines of text: the first is the header line, the last (of two or
// more) the end line, the others entry lines. Dates and times convert by rs,
// two-digit years around today. Touches no database; running out of memory
// is thrown, every other failure is the result's failure.
ParsedLog parseLogText(const QString &text, const platform::RegionalSettings &rs, const QDate &today);

} // namespace core::import
