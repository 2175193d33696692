// Protocol reports over plain records, for the layout and PDF tests.
#pragma once

#include "core/data/schema.h"
#include "core/protocol/protocol_report.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <memory>

namespace protocoltest {

// A log header with every printed field set; overrides replace single fields
// (a null QVariant empties one).
inline QVector<QVariant> headerRecord(const QHash<QString, QVariant> &overrides = {})
{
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
    QVector<QVariant> record;
    for (const core::FieldDef &field : core::schema::logHeader().fields)
        record.append(overrides.contains(field.name) ? overrides.value(field.name) : values.value(field.name));
    return record;
}

// Log lines: every hour one reading, the set temperature rising by one a line.
inline QVector<QVector<QVariant>> logLines(int count)
{
    QVector<QVector<QVariant>> lines;
    const QDateTime start(QDate(2018, 5, 24), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = start.addSecs(3600LL * i);
        QVector<QVariant> line;
        for (const core::FieldDef &field : core::schema::logData().fields) {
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
        lines.append(line);
    }
    return lines;
}

inline core::ChartPoints chartOf(const QVector<QVector<QVariant>> &lines)
{
    const core::TableDef &def = core::schema::logData();
    core::ChartPoints points;
    for (const auto &line : lines) {
        const qreal x = points.positions++;
        const QVariant set = line.at(def.indexOf(QStringLiteral("set_temp")));
        const QVariant boiler = line.at(def.indexOf(QStringLiteral("boiler_temp")));
        if (!set.isNull())
            points.setTemp.append(QPointF(x, set.toInt()));
        if (!boiler.isNull())
            points.boilerTemp.append(QPointF(x, boiler.toInt()));
        points.labels.append(line.at(def.indexOf(QStringLiteral("log_date"))).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    }
    return points;
}

inline core::protocol::CompanyTexts company()
{
    return {QStringLiteral("Heizdienst Muster GmbH"), QStringLiteral("Hauptstraße 1, 12345 Musterstadt"),
            QStringLiteral("+49 123 4567"), QStringLiteral("info@heizdienst-muster.example")};
}

inline std::unique_ptr<core::protocol::ProtocolReport> report(QVector<QVector<QVariant>> lines,
                                                             QVector<QVariant> header = headerRecord(),
                                                             const core::protocol::CompanyTexts &texts = company())
{
    using core::report::RecordsSource;
    auto chart = chartOf(lines);
    return std::make_unique<core::protocol::ProtocolReport>(
        std::make_unique<RecordsSource>(core::schema::logHeader().fields, QVector<QVector<QVariant>>{header}),
        std::make_unique<RecordsSource>(core::schema::logData().fields, std::move(lines)),
        std::move(chart), texts, platform::RegionalSettings::german());
}

} // namespace protocoltest
