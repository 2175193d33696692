// One LogData row as the figures and the time rule read it.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace core::analysis {

// A temperature without a value is an empty optional.
struct LogRow {
    QDate date;
    QTime time;
    QString message;
    std::optional<int> setTemp;
    std::optional<int> boilerTemp;
};

// A row is a message row when its message holds more than blanks. The
// figures and the chart's marks count the same rows.
inline bool isMessageText(const QString &text)
{
    return !text.trimmed().isEmpty();
}

} // namespace core::analysis
