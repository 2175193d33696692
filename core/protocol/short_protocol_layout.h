// The layout of the short protocol: the cover with the run's figures, one table row per day, the chart.
#pragma once

#include "core/protocol/protocol_layout.h"

namespace core::protocol {

// Sources of the short protocol besides "Header": one record of the run's
// figures as texts, and one record per calendar day.
inline const QString figuresSource = QStringLiteral("Figures");
inline const QString daysSource = QStringLiteral("Days");

// Fields of the "Figures" record, all text.
namespace figureField {
inline const QString duration = QStringLiteral("duration");
inline const QString setRange = QStringLiteral("set_range");
inline const QString boilerRange = QStringLiteral("boiler_range");
inline const QString runMessages = QStringLiteral("run_messages");
} // namespace figureField

// Fields of a "Days" record: the date as a date, boiler minimum and maximum as
// integers (empty on a day without samples), the rest as text.
namespace dayField {
inline const QString date = QStringLiteral("day_date");
inline const QString setRange = QStringLiteral("set_range");
inline const QString boilerMin = QStringLiteral("boiler_min");
inline const QString boilerMean = QStringLiteral("boiler_mean");
inline const QString boilerMax = QStringLiteral("boiler_max");
inline const QString hoursInBand = QStringLiteral("hours_in_band");
inline const QString messages = QStringLiteral("messages");
} // namespace dayField

// The full protocol's cover with the figures under the end line, the daily
// table ("Tagesübersicht") and the full protocol's chart page.
report::ReportTemplate shortProtocolLayout(const CompanyTexts &company);

} // namespace core::protocol
