// Rules about logs that the window program and tarvlog both apply: status values, tab filters, the lines' columns.
#pragma once

#include "core/schema/field_names.h"

#include <QString>
#include <QStringList>

namespace core::logs {

// LogHeader.log_status: the import stores new logs, the protocol editor turns them into protocols.
enum Status : int { NewLog = 0, Protocol = 1 };

// The main window's tabs, in their order, and the LogHeader filter of each.
enum class Tab { All, New, Protocols };

inline QString tabFilter(Tab tab)
{
    switch (tab) {
    case Tab::New:
        return fields::log_status + QStringLiteral("=%1").arg(NewLog);
    case Tab::Protocols:
        return fields::log_status + QStringLiteral("=%1").arg(Protocol);
    case Tab::All:
        break;
    }
    return {};
}

// A log's lines as the details grid and tarvlog show them, column by column.
inline const QStringList &lineColumns()
{
    static const QStringList columns{fields::log_date, fields::log_time, fields::message, fields::set_temp,
                                     fields::boiler_temp};
    return columns;
}

} // namespace core::logs
