// Regional settings from the system, with an override that tests use to pin German settings.
#include "platform/regional_settings.h"

#include <QLocale>
#include <QRegularExpression>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {

// Settings a test has pinned; while set, they shadow the system cache completely.
std::optional<RegionalSettings> &overrideSlot()
{
    static std::optional<RegionalSettings> slot;
    return slot;
}

// Reading the system's settings is far too slow for every converted or shown
// value; they are read once and again after the system reports a change.
std::optional<RegionalSettings> &systemCache()
{
    static std::optional<RegionalSettings> cache;
    return cache;
}

// Uses the first positions of d, M and y: year first when y comes before every present d and M,
// month first when M comes before d, otherwise day first. E.g. "yyyy-MM-dd" gives YearMonthDay,
// "M/d/yyyy" gives MonthDayYear, and "dd.MM.yyyy" or an empty picture gives DayMonthYear.
DateOrder orderOf(const QString &picture)
{
    const qsizetype d = picture.indexOf(QLatin1Char('d'));
    const qsizetype m = picture.indexOf(QLatin1Char('M'));
    const qsizetype y = picture.indexOf(QLatin1Char('y'));
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return DateOrder::YearMonthDay;
    if (m >= 0 && d >= 0 && m < d)
        return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

// Returns the first character that is not a letter, quote or space: "dd.MM.yyyy" gives '.',
// "HH:mm:ss" gives ':', and a picture of letters only gives the fallback.
QChar firstSeparator(const QString &picture, QChar fallback)
{
    for (QChar c : picture) {
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    }
    return fallback;
}

#ifdef Q_OS_WIN
QString localeInfo(LCTYPE type)
{
    wchar_t buffer[128];
    // The count includes the terminating zero, so n - 1 characters are taken; 0 (failure) or 1
    // (empty value) gives an empty string.
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    return n > 1 ? QString::fromWCharArray(buffer, n - 1) : QString();
}
#else
// A protocol is a document that must not be read in the wrong century.
QString widenYear(QString picture)
{
    // Only a run of exactly two y is widened: "dd.MM.yy" becomes "dd.MM.yyyy", while "yyyy" stays
    // as it is.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    picture.replace(shortYear, QStringLiteral("yyyy"));
    return picture;
}
#endif

} // namespace

RegionalSettings RegionalSettings::german()
{
    RegionalSettings s;
    s.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    s.dateSeparator = QLatin1Char('.');
    s.dateOrder = DateOrder::DayMonthYear;
    s.timeSeparator = QLatin1Char(':');
    s.longTimeFormat = QStringLiteral("HH:mm:ss");
    s.decimalSeparator = QLatin1Char(',');
    s.amString = QString();
    s.pmString = QString();
    return s;
}

RegionalSettings systemRegionalSettings()
{
    RegionalSettings s;
#ifdef Q_OS_WIN
    s.shortDateFormat = localeInfo(LOCALE_SSHORTDATE);
    s.longTimeFormat = localeInfo(LOCALE_STIMEFORMAT);
    s.decimalSeparator = firstChar(localeInfo(LOCALE_SDECIMAL), QLatin1Char('.'));
    s.amString = localeInfo(LOCALE_S1159);
    s.pmString = localeInfo(LOCALE_S2359);
    s.dateSeparator = firstSeparator(s.shortDateFormat, QLatin1Char('/'));
    s.timeSeparator = firstSeparator(s.longTimeFormat, QLatin1Char(':'));
#else
    const QLocale locale = QLocale::system();
    s.shortDateFormat = widenYear(locale.dateFormat(QLocale::ShortFormat));
    // Qt writes the AM/PM marker as "AP"/"ap"; the pictures here use "tt".
    static const QRegularExpression timeZone(QStringLiteral("\\s*t+\\s*$"));
    static const QRegularExpression amPm(QStringLiteral("(?i)ap"));
    QString time = locale.timeFormat(QLocale::LongFormat);
    // The trailing time-zone letters go first, before the AM/PM marker becomes "tt"; in the other
    // order a trailing "tt" from the marker would be removed as well.
    time.remove(timeZone);
    time.replace(amPm, QStringLiteral("tt"));
    s.longTimeFormat = time.trimmed();
    s.decimalSeparator = firstChar(locale.decimalPoint(), QLatin1Char('.'));
    s.amString = locale.amText();
    s.pmString = locale.pmText();
    s.dateSeparator = firstSeparator(s.shortDateFormat, QLatin1Char('/'));
    s.timeSeparator = firstSeparator(s.longTimeFormat, QLatin1Char(':'));
#endif
    // Taken from the final picture on both platforms, so elsewhere it sees the widened year.
    s.dateOrder = orderOf(s.shortDateFormat);
    return s;
}

// The reference points into static storage and is valid only until the override is changed or
// cleared, or the cache is reset; do not hold it across those calls.
const RegionalSettings &currentRegionalSettings()
{
    if (overrideSlot())
        return *overrideSlot();
    if (!systemCache())
        systemCache() = systemRegionalSettings();
    return *systemCache();
}

void regionalSettingsChanged()
{
    // Only the system cache is dropped, so the next call reads the system again; an active
    // override stays in force.
    systemCache().reset();
}

void setRegionalSettingsOverride(const RegionalSettings &settings)
{
    overrideSlot() = settings;
}

void clearRegionalSettingsOverride()
{
    overrideSlot().reset();
}

} // namespace platform
