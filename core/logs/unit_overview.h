// The units' overview: one row per serial number with the figures of its runs, for "Geräte" and tarvlog units.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::logs {

struct UnitRow {
    QString serial;
    int runs = 0;
    int days = 0;
    qint64 runSeconds = 0;
    int faultMessages = 0;
    QDate firstRun, lastRun;   // the earliest and latest start of its logs
    QString lastSite;          // the site of its latest log
};

// Every unit with stored logs, by serial number; logs without one are left
// out. Logs whose figures are missing count as runs without figures.
QList<UnitRow> unitOverview(const db::Connection &con);

} // namespace core::logs
