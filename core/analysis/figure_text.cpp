// German texts of durations, hours, temperatures and shares.
#include "core/analysis/figure_text.h"

#include "core/common/conversions.h"

namespace core::analysis {

namespace {

QString decimalText(double value, const platform::RegionalSettings &rs)
{
    QString text = QString::number(value, 'f', 1);
    if (!rs.decimalSeparator.isNull())
        text.replace(QLatin1Char('.'), rs.decimalSeparator);
    return text;
}

} // namespace

QString durationText(qint64 seconds)
{
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    const qint64 days = minutes / (24 * 60);
    const qint64 hours = minutes / 60 % 24;
    if (days > 0)
        return QStringLiteral("%1 %2 %3 Std.").arg(days).arg(days == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage")).arg(hours);
    if (hours > 0)
        return QStringLiteral("%1 Std. %2 Min.").arg(hours).arg(minutes % 60);
    return QStringLiteral("%1 Min.").arg(minutes);
}

QString hoursText(qint64 seconds, const platform::RegionalSettings &rs)
{
    return decimalText(double(seconds) / 3600.0, rs);
}

QString meanText(double value, const platform::RegionalSettings &rs)
{
    return decimalText(value, rs);
}

QString percentText(double share, const platform::RegionalSettings &rs)
{
    return decimalText(share * 100.0, rs) + QStringLiteral(" %");
}

QString setRangeText(const std::optional<int> &min, const std::optional<int> &max)
{
    if (!min || !max)
        return {};
    if (*min == *max)
        return QString::number(*min);
    return QStringLiteral("%1–%2").arg(*min).arg(*max);
}

QString dateTimeText(const QDateTime &time, const platform::RegionalSettings &rs)
{
    if (!time.isValid())
        return {};
    return dateToText(time.date(), rs) + QLatin1Char(' ') + timeToText(time.time(), rs);
}

} // namespace core::analysis
