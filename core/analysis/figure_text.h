// The figures as German text, the same in the window, the PDF and tarvlog.
#pragma once

#include "core/analysis/log_figures.h"
#include "platform/regional_settings.h"

#include <QString>

namespace core::analysis {

// "2 Tage 5 Std." from one day on, "5 Std. 30 Min." below, "30 Min." below an hour.
QString durationText(qint64 seconds);
// Hours with one decimal: "23,5".
QString hoursText(qint64 seconds, const platform::RegionalSettings &rs);
// A mean temperature with one decimal: "21,4".
QString meanText(double value, const platform::RegionalSettings &rs);
// A share as percent with one decimal: "87,5 %".
QString percentText(double share, const platform::RegionalSettings &rs);
// "20" for one set temperature, "20–25" for a range; empty without one.
QString setRangeText(const std::optional<int> &min, const std::optional<int> &max);
// Regional short date and long time: "05.03.2024 10:00:00"; empty when invalid.
QString dateTimeText(const QDateTime &time, const platform::RegionalSettings &rs);

} // namespace core::analysis
