// What the protocol editor adds to a log as evidence: its CM measuring points (CmReadings) and its remarks (LogRemarks).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

// One CM measuring point as entered: its value as typed ("1,6").
struct CmReading {
    QString point;
    QString percent;
    QDate date;
    QString measuredBy;
    bool operator==(const CmReading &) const = default;
};

// The kinds of event a cause and a measure are entered for.
inline const QString interruptionEvent = QStringLiteral("interruption");
inline const QString deviationEvent = QStringLiteral("deviation");

// The cause and measure of one interruption or deviation, named by its kind and start.
struct EventRemark {
    QString kind;
    QDateTime start;
    QString cause;
    QString measure;
    bool operator==(const EventRemark &) const = default;
};

struct LogNotes {
    QList<CmReading> readings;   // in the order entered
    QString remark;              // "Bemerkungen" of the log
    QList<EventRemark> events;   // only those with a cause or a measure
    bool operator==(const LogNotes &) const = default;

    // The remark of an event, or none.
    const EventRemark *eventRemark(const QString &kind, const QDateTime &start) const;
};

// The notes of a log; none when the database has not their tables.
LogNotes readLogNotes(const db::Connection &con, const QString &siteId);

// Checks the notes against what the tables hold (a CM value that is a
// number, texts within their fields' sizes); throws core::common::Error naming the
// measuring point or the field otherwise.
void checkLogNotes(const LogNotes &notes);

// Stores the notes of the log siteId in place of any it had, in one
// transaction: there or not. Checks them first.
void storeLogNotes(data::TDM &dm, const QString &siteId, const LogNotes &notes);

// The same as part of the caller's transaction.
void replaceLogNotes(const db::Connection &con, const QString &siteId, const LogNotes &notes);

} // namespace core::logs
