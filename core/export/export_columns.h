// The columns of an exported log's lines: the details grid's columns and titles, and the fixed CSV and sheet forms of its values.
#pragma once

#include <QDate>
#include <QStringList>
#include <QTime>

namespace core::exports {

// The titles of the lines' columns in the details grid's order: date, time,
// message, set and boiler temperature.
QStringList lineColumnTitles();

// The days from Excel's day 0 (30.12.1899) to date, the whole part of an
// Excel date value; a time of day is its fraction of a day.
double excelDate(const QDate &date);
double excelTime(const QTime &time);

// Dates, times and numbers in the exports' one German form, whatever the
// user's regional settings: "05.03.2026", "06:00:00", "21,5".
inline const QString exportDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString exportTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace core::exports
