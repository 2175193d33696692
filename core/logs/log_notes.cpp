// The log's notes, read and replaced as a whole: rows of their own keyed by the log's site_id, on either engine.
#include "core/logs/log_notes.h"

#include "core/analysis/reference_values.h"
#include "core/common/error.h"
#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/db/connection.h"
#include "core/db/create_database.h"
#include "core/db/stored_value.h"
#include "core/db/table_sql.h"
#include "core/schema/field_names.h"
#include "core/schema/schema.h"

namespace core::logs {

namespace {

// The kind of the log's own remark in LogRemarks.
const QString logRemarkKind = QStringLiteral("log");

// An empty text binds as NULL rather than an empty string.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The limit comes from the CmReadings schema's field size, so it follows the schema. The length is
// counted in QString units.
void checkSize(const QString &text, const QString &field, const QString &what)
{
    const int size = schema::cmReadings().field(field).size;
    if (text.size() > size)
        throw common::Error(QStringLiteral("%1 ist länger als %2 Zeichen.").arg(what).arg(size));
}

} // namespace

// A linear search for the exact kind and start. The returned pointer points into events and stays
// valid only while events is unchanged.
const EventRemark *LogNotes::eventRemark(const QString &kind, const QDateTime &start) const
{
    for (const EventRemark &event : events) {
        if (event.kind == kind && event.start == start)
            return &event;
    }
    return nullptr;
}

// A database that lacks either table reads as having no notes at all, not as an error.
LogNotes readLogNotes(const db::Connection &con, const QString &siteId)
{
    LogNotes notes;
    if (!db::hasTable(con, schema::cmReadings()) || !db::hasTable(con, schema::logRemarks()))
        return notes;
    // reading_order is the 1-based position that replaceLogNotes writes, so readings come back in
    // the order they were entered.
    db::Statement readings(con, QStringLiteral("SELECT measuring_point, cm_percent, measured_on, measured_by FROM CmReadings"
                                           " WHERE site_id = ?1 ORDER BY reading_order, reading_id"));
    readings.bind(1, siteId);
    while (readings.step())
        notes.readings.append(CmReading{readings.text(0), readings.text(1), db::readStoredDate(readings, 2), readings.text(3)});
    db::Statement remarks(con, QStringLiteral("SELECT event_kind, event_date, event_time, remark, measure FROM LogRemarks"
                                          " WHERE site_id = ?1 ORDER BY event_date, event_time, event_kind"));
    remarks.bind(1, siteId);
    // The row of kind "log" holds the log's own remark; if several exist, the last one read wins.
    // Every other kind becomes an event keyed by its stored date and time.
    while (remarks.step()) {
        if (remarks.text(0) == logRemarkKind) {
            notes.remark = remarks.text(3);
            continue;
        }
        notes.events.append(EventRemark{remarks.text(0), QDateTime(db::readStoredDate(remarks, 1), db::readStoredTime(remarks, 2)),
                                        remarks.text(3), remarks.text(4)});
    }
    return notes;
}

// Checks every reading before any write, throwing at the first fault. An unnamed point is named by
// its 1-based position, so the second one becomes "der 2. Messstelle". A percent that
// cmPercentValue cannot read, or one above 100, is rejected.
void checkLogNotes(const LogNotes &notes)
{
    for (int i = 0; i < notes.readings.size(); ++i) {
        const CmReading &reading = notes.readings.at(i);
        const QString name = reading.point.isEmpty() ? QStringLiteral("der %1. Messstelle").arg(i + 1)
                                                     : QStringLiteral("der Messstelle „%1“").arg(reading.point);
        const std::optional<double> value = analysis::cmPercentValue(reading.percent);
        if (!value || *value > 100)
            throw common::Error(QStringLiteral("Der CM-Wert „%1“ %2 ist keine Zahl in CM-% (etwa 1,8).").arg(reading.percent, name));
        // Only the first 20 characters of the point appear in the message, so an overlong name
        // does not flood it.
        checkSize(reading.point, schema::fields::measuring_point, QStringLiteral("Die Messstelle „%1“").arg(reading.point.left(20)));
        checkSize(reading.measuredBy, schema::fields::measured_by, QStringLiteral("„Gemessen von“ %1").arg(name));
    }
    // This limit of 4000 applies to the remark and to each cause and measure.
    constexpr qsizetype longestRemark = 4000;
    if (notes.remark.size() > longestRemark)
        throw common::Error(QStringLiteral("Die Bemerkungen sind länger als %1 Zeichen.").arg(longestRemark));
    for (const EventRemark &event : notes.events) {
        if (event.cause.size() > longestRemark || event.measure.size() > longestRemark)
            throw common::Error(QStringLiteral("Ursache oder Maßnahme ist länger als %1 Zeichen.").arg(longestRemark));
    }
}

// Deletes the log's rows in both tables and then inserts afresh; it opens no transaction itself,
// so a failure partway leaves whatever the caller's transaction does not undo. The binds follow
// insertSql's column order.
void replaceLogNotes(const db::Connection &con, const QString &siteId, const LogNotes &notes)
{
    for (const char *table : {"CmReadings", "LogRemarks"}) {
        db::Statement drop(con, QStringLiteral("DELETE FROM %1 WHERE site_id = ?1").arg(QLatin1String(table)));
        drop.bind(1, siteId);
        drop.execute();
    }
    db::Statement reading(con, db::insertSql(schema::cmReadings(), con.dialect()));
    for (int i = 0; i < notes.readings.size(); ++i) {
        const CmReading &r = notes.readings.at(i);
        reading.reset();
        reading.bind(1, common::newRecordId());
        reading.bind(2, siteId);
        // Numbers the readings from 1, which is the reading_order that readLogNotes sorts by.
        reading.bind(3, i + 1);
        reading.bind(4, textOrNull(r.point));
        reading.bind(5, textOrNull(r.percent.trimmed()));
        reading.bind(6, r.date);
        reading.bind(7, textOrNull(r.measuredBy));
        reading.execute();
    }
    db::Statement remark(con, db::insertSql(schema::logRemarks(), con.dialect()));
    const auto insert = [&](const QString &kind, const QDateTime &start, const QString &text, const QString &measure) {
        remark.reset();
        remark.bind(1, common::newRecordId());
        remark.bind(2, siteId);
        remark.bind(3, kind);
        // An invalid start, as for the log's own remark, stores a NULL date and time.
        remark.bind(4, start.isValid() ? QVariant(start.date()) : QVariant());
        remark.bind(5, start.isValid() ? QVariant(start.time()) : QVariant());
        remark.bind(6, textOrNull(text));
        remark.bind(7, textOrNull(measure));
        remark.execute();
    };
    // Texts are trimmed before storing, and whitespace alone is not stored. An event whose cause
    // and measure are both blank is dropped, so a later read lists only events that have one of
    // them.
    if (!notes.remark.trimmed().isEmpty())
        insert(logRemarkKind, {}, notes.remark.trimmed(), {});
    for (const EventRemark &event : notes.events) {
        if (!event.cause.trimmed().isEmpty() || !event.measure.trimmed().isEmpty())
            insert(event.kind, event.start, event.cause.trimmed(), event.measure.trimmed());
    }
}

// Checks the notes and the database's reason for refusing before writing anything, so bad notes
// throw with the log unchanged. The replacement then runs in one transaction that rolls back on
// failure.
void storeLogNotes(data::TDM &dm, const QString &siteId, const LogNotes &notes)
{
    checkLogNotes(notes);
    if (!dm.keepsakesUnavailable().isEmpty())
        throw common::Error(QStringLiteral("Messstellen und Bemerkungen lassen sich in dieser Datenbank nicht speichern: ")
                    + dm.keepsakesUnavailable());
    dm.storeInTransaction(QStringLiteral("Messstellen und Bemerkungen wurden nicht gespeichert: "), data::TDM::OnFailure::RollBack,
                          [&] { replaceLogNotes(dm.con, siteId, notes); });
}

} // namespace core::logs
