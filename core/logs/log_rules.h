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
        return schema::fields::log_status + QStringLiteral("=%1").arg(NewLog);
    case Tab::Protocols:
        return schema::fields::log_status + QStringLiteral("=%1").arg(Protocol);
    case Tab::All:
        break;
    }
    return {};
}

// A log's lines as the details grid and tarvlog show them, column by column.
inline const QStringList &lineColumns()
{
    static const QStringList columns{schema::fields::log_date, schema::fields::log_time, schema::fields::message, schema::fields::set_temp,
                                     schema::fields::boiler_temp};
    return columns;
}

} // namespace core::logs
