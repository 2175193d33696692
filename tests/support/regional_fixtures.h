// Regional settings other than German, for conversion tests and the fuzz target.
#pragma once

#include "platform/regional_settings.h"

namespace testsupport {

// English (United States): 5/24/2018, 7:04:09 AM.
inline platform::RegionalSettings usRegionalSettings()
{
    platform::RegionalSettings s;
    s.shortDateFormat = QStringLiteral("M/d/yyyy");
    s.dateSeparator = QLatin1Char('/');
    s.dateOrder = platform::DateOrder::MonthDayYear;
    s.timeSeparator = QLatin1Char(':');
    s.longTimeFormat = QStringLiteral("h:mm:ss tt");
    s.decimalSeparator = QLatin1Char('.');
    s.amString = QStringLiteral("AM");
    s.pmString = QStringLiteral("PM");
    return s;
}

// German, but dates year first: 2018-05-24.
inline platform::RegionalSettings isoRegionalSettings()
{
    platform::RegionalSettings s = platform::RegionalSettings::german();
    s.shortDateFormat = QStringLiteral("yyyy-MM-dd");
    s.dateSeparator = QLatin1Char('-');
    s.dateOrder = platform::DateOrder::YearMonthDay;
    return s;
}

} // namespace testsupport
