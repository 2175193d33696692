// The user's regional settings as the conversions and displays use them.
#pragma once

#include <QString>

namespace platform {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

// Format pictures use the Windows notation ("dd.MM.yyyy", "HH:mm:ss", "tt" for
// the AM/PM marker), which is also what the system shows the user there.
struct RegionalSettings {
    QString shortDateFormat;
    QChar dateSeparator;
    DateOrder dateOrder = DateOrder::DayMonthYear;
    QChar timeSeparator;
    QString longTimeFormat;
    QChar decimalSeparator;
    QString amString;
    QString pmString;

    // German (Germany) as German Windows has it: 24.05.2018, 14:30:15.
    static RegionalSettings german();
};

// Read from the system now. On Windows: the user's locale (GetLocaleInfoEx).
// Elsewhere: the system locale through QLocale, with a two-digit year in the
// short date format widened to four digits, as German Windows shows dates.
RegionalSettings systemRegionalSettings();

// The settings that conversions and displays use: the system's unless a test
// has pinned others with setRegionalSettingsOverride. The system's are read
// once and again after regionalSettingsChanged(), which the window program
// calls when the system announces a change of its locale.
const RegionalSettings &currentRegionalSettings();
void regionalSettingsChanged();
void setRegionalSettingsOverride(const RegionalSettings &settings);
void clearRegionalSettingsOverride();

} // namespace platform
