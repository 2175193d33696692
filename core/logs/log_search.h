// The search over the stored logs: what the user typed turned into one bound condition on LogHeader, for the window and tarvlog alike.
#pragma once

#include "core/db/engine.h"
#include "core/logs/log_rules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace core::logs {

// What narrows a tab's list: words each found in a log's reference, site name,
// address, serial number, program name or author, or naming a day, month or
// year of its start or end; a period its run touches; one unit.
struct LogSearch {
    QString text;
    QString from, to;   // German dates, as the user typed them; empty: open
    QString serial;     // a unit's serial number, exactly; empty: every unit

    bool isEmpty() const { return text.trimmed().isEmpty() && from.trimmed().isEmpty() && to.trimmed().isEmpty()
                                  && serial.trimmed().isEmpty(); }
};

// The days a German date names: "12.03.2026" one day, "03.2026" a month,
// "2026" a year (day and month may have one digit). Empty when the text is none of these.
struct DateRange {
    QDate first, last;
};
std::optional<DateRange> germanDateRange(const QString &text);

// A LogHeader condition with the values it compares with, as ?1..?n.
struct LogFilter {
    QString condition;
    QList<QVariant> values;
};

// The tab's condition and the search's, joined, in the engine's SQL. Throws
// core::common::Error naming a period's end that is no date.
LogFilter logFilter(Tab tab, const LogSearch &search, db::Dialect dialect);

} // namespace core::logs
