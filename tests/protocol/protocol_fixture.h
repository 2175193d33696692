// Protocol reports over plain records, for the layout and PDF tests.
#pragma once

#include "core/schema/schema.h"
#include "core/protocol/protocol_report.h"
#include "core/protocol/protocol_sources.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <memory>
#include <optional>

namespace protocoltest {

// A log header with every printed field set; overrides replace single fields
// (a null QVariant empties one).
inline QVector<QVariant> headerRecord(const QHash<QString, QVariant> &overrides = {})
{
    // Default values keyed by LogHeader field name. A field of the schema that is not listed here
    // comes out as a null QVariant, because QHash::value returns a default-constructed value for a
    // missing key.
    const QHash<QString, QVariant> values{
        {QStringLiteral("site_id"), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")},
        {QStringLiteral("site_name"), QStringLiteral("Neubau Lindenstraße")},
        {QStringLiteral("site_address"), QStringLiteral("Lindenstraße 4")},
        {QStringLiteral("reference"), QStringLiteral("R-17")},
        {QStringLiteral("created_by"), QStringLiteral("M. Berger")},
        {QStringLiteral("report_date"), QDate(2018, 6, 1)},
        {QStringLiteral("log_status"), 0},
        {QStringLiteral("boiler_serial"), QStringLiteral("SN123")},
        {QStringLiteral("program_name"), QStringLiteral("Estrich 21 Tage")},
        {QStringLiteral("start_date"), QDate(2018, 5, 24)},
        {QStringLiteral("end_date"), QDate(2018, 6, 14)},
    };
    // One entry per LogHeader field, in the schema's field order, so a position in the record
    // matches that field's index. Overrides are checked with contains, so an override holding a
    // null QVariant empties the field instead of falling back to the default.
    QVector<QVariant> record;
    for (const core::schema::FieldDef &field : core::schema::logHeader().fields)
        record.append(overrides.contains(field.name) ? overrides.value(field.name) : values.value(field.name));
    return record;
}

// Log lines: every hour one reading, the set temperature rising by one a line.
inline QVector<QVector<QVariant>> logLines(int count)
{
    // Only set_temp and boiler_temp get ints here. Every LogData field not named below gets an
    // empty QString, not a null QVariant.
    QVector<QVector<QVariant>> lines;
    // Line i is read at 08:00 plus i hours. For example, i = 30 gives 25.05.2018 14:00.
    const QDateTime start(QDate(2018, 5, 24), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        // 3600LL keeps the product in 64 bits for addSecs.
        const QDateTime at = start.addSecs(3600LL * i);
        QVector<QVariant> line;
        // Walks LogData's fields in schema order, so each line lines up with the indexOf lookups
        // in lineOf.
        for (const core::schema::FieldDef &field : core::schema::logData().fields) {
            // The set temperature wraps every 30 lines (i = 30 gives 20 again) and the boiler
            // temperature every 33, so boiler_temp stays within 18..50.
            if (field.name == QLatin1String("set_temp"))
                line.append(20 + i % 30);
            else if (field.name == QLatin1String("boiler_temp"))
                line.append(18 + i % 33);
            else if (field.name == QLatin1String("message"))
                line.append(i == 0 ? QStringLiteral("Programmstart") : QString());
            else if (field.name == QLatin1String("log_date"))
                line.append(at.date());
            else if (field.name == QLatin1String("log_time"))
                line.append(at.time());
            else
                line.append(QString());
        }
        // Only the first line carries a message, which the PDF tests look for on the second page.
        lines.append(line);
    }
    return lines;
}

// A record of LogData's fields as the line the import would have stored.
inline core::common::LogLine lineOf(const QVector<QVariant> &record)
{
    // Positions are looked up by name in the LogData schema, so the record must follow that
    // schema's field order.
    const core::schema::TableDef &def = core::schema::logData();
    // QVector::value yields a null QVariant for an index outside the record, so a short record
    // gives null fields instead of failing.
    const auto value = [&](const char *name) { return record.value(def.indexOf(QLatin1String(name))); };
    const auto temperature = [&](const char *name) {
        const QVariant v = value(name);
        // A null temperature becomes nullopt, so a missing reading stays distinct from 0.
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    // The braced values are positional and must follow LogLine's member order: date, time,
    // message, set temperature, boiler temperature.
    return {value("log_date").toDate(), value("log_time").toTime(), value("message").toString(), temperature("set_temp"),
            temperature("boiler_temp")};
}

inline core::protocol::CompanyTexts company()
{
    // Positional as well; the dialog test reads these members as name, address, phone and email.
    return {QStringLiteral("Heizdienst Muster GmbH"), QStringLiteral("Hauptstraße 1, 12345 Musterstadt"),
            QStringLiteral("+49 123 4567"), QStringLiteral("info@heizdienst-muster.example")};
}

// The header defaults to headerRecord(), and the company texts default to company().
inline std::unique_ptr<core::protocol::ProtocolReport> report(const QVector<QVector<QVariant>> &lines,
                                                             QVector<QVariant> header = headerRecord(),
                                                             const core::protocol::CompanyTexts &texts = company())
{
    using core::report::RecordsSource;
    // The chart points are computed from this list before it is moved into LogLinesSource.
    // Swapping those two steps would hand chartPoints a moved-from pointer.
    auto logLines = std::make_unique<core::common::LogLineList>();
    for (const QVector<QVariant> &line : lines)
        logLines->append(lineOf(line));
    // The chart is computed with protocolChartRule.
    auto chart = core::chart::chartPoints(*logLines, core::chart::protocolChartRule);
    // The header source holds exactly one record. German regional settings fix how dates and
    // numbers are formatted, whatever the test machine's locale.
    return std::make_unique<core::protocol::ProtocolReport>(
        std::make_unique<RecordsSource>(core::schema::logHeader().fields, QVector<QVector<QVariant>>{header}),
        std::make_unique<core::protocol::LogLinesSource>(std::move(logLines)), std::move(chart), texts,
        platform::RegionalSettings::german());
}

} // namespace protocoltest
