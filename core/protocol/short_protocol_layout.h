// The layout of the short protocol: the cover with the run's findings, one table row per day with the signatures, the chart over time.
#pragma once

#include "core/protocol/protocol_layout.h"

#include <QImage>

namespace core::protocol {

// Sources of the short protocol besides "Header": the findings, one record a
// line of the cover, and one record per calendar day.
inline const QString findingsSource = QStringLiteral("Findings");
inline const QString daysSource = QStringLiteral("Days");
// One record with one text field: the company's sentence above the signatures.
inline const QString handoverSource = QStringLiteral("Handover");
inline const QString handoverField = QStringLiteral("handover");

// Fields of a "Findings" record, all text: a heading line has a heading and
// nothing else, a finding a label and its value; an empty line none.
namespace findingField {
inline const QString heading = QStringLiteral("heading");
inline const QString label = QStringLiteral("label");
inline const QString value = QStringLiteral("value");
} // namespace findingField

// Fields of a "Days" record: the date as a date, boiler minimum and maximum as
// integers (empty on a day without samples), the number of notes as an
// integer, the rest as text.
namespace dayField {
inline const QString date = QStringLiteral("day_date");
inline const QString setRange = QStringLiteral("set_range");
inline const QString boilerMin = QStringLiteral("boiler_min");
inline const QString boilerMean = QStringLiteral("boiler_mean");
inline const QString boilerMax = QStringLiteral("boiler_max");
inline const QString hoursInBand = QStringLiteral("hours_in_band");
inline const QString notes = QStringLiteral("notes");            // interruptions and messages, joined by analysis::dayNoteSeparator
inline const QString noteCount = QStringLiteral("note_count");   // all of them, also those not in the text
} // namespace dayField

// The full protocol's cover drawn closer together, with the findings below
// it; the daily table ("Tagesübersicht") closed by the two signature fields;
// the full protocol's chart page, on which the report draws its chart over time.
// The company's logo, when not null, at the cover's top right beside the company's texts.
report::ReportTemplate shortProtocolLayout(const CompanyTexts &company, const QImage &logo = {});

} // namespace core::protocol
