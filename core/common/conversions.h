// Regional conversions of text to dates, times and integers, and the display of dates and times.
#pragma once

#include "platform/regional_settings.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

namespace core::common {

using platform::RegionalSettings;

// A date by the regional short date format's order and separator: two or three
// unsigned numbers; with two, the current year; a one- or two-digit year lies
// within 50 years before to 49 after the current year; blanks around the
// numbers and one trailing separator allowed. Empty optional when it does not convert.
std::optional<QDate> tryTextToDate(QStringView text, const RegionalSettings &rs,
                                   const QDate &today = QDate::currentDate());
// Throws core::common::Error("'%s' is not a valid date").
QDate textToDate(QStringView text, const RegionalSettings &rs,
                 const QDate &today = QDate::currentDate());

// Hours[:minutes[:seconds[<decimal>milliseconds]]] with an optional AM/PM marker
// (the regional one, or "AM"/"PM") before or after; blanks around the parts.
std::optional<QTime> tryTextToTime(QStringView text, const RegionalSettings &rs);
// Throws core::common::Error("'%s' is not a valid time").
QTime textToTime(QStringView text, const RegionalSettings &rs);

// Optional leading blanks, optional sign, decimal digits (or hexadecimal after
// "$" or "0x"), nothing after the last digit, signed 32-bit range. Empty text is no integer.
std::optional<qint32> tryTextToInt(QStringView text);

// Display in the regional short date format and the regional long time format.
QString dateToText(const QDate &date, const RegionalSettings &rs);
QString timeToText(const QTime &time, const RegionalSettings &rs);

} // namespace core::common
