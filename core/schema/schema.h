// The four tables of TarvLogs.db, declared once: fields, kinds, sizes, labels, key columns.
#pragma once

#include "core/schema/field_def.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core::schema {

struct TableDef {
    QString name;
    QString keyField;
    QList<FieldDef> fields;
    // How the file finds rows: the key declared as the primary key, or not,
    // and the columns with an index of their own (named <table>_<column>).
    bool keyIsPrimary = false;
    QStringList indexed;
    // How a message names one of its rows to the user ("Die Aufzeichnung"):
    // never by the table's name.
    QString rowCaption = QStringLiteral("Die Zeile");

    int indexOf(const QString &fieldName) const;   // -1 when absent
    const FieldDef &field(const QString &fieldName) const;   // throws core::common::Error when absent
};

const TableDef &settings();    // Settings
const TableDef &logHeader();   // LogHeader
const TableDef &logData();     // LogData
const TableDef &programs();    // Programs

QList<const TableDef *> allTables();

// The screed details of a log, entered in the protocol editor for the short
// protocol: one row per log at most, keyed by its site_id. Not one of the
// delivered tables: the program creates it in a file that lacks it.
const TableDef &screedDetails();

// What two databases held alike when they were last copied into each other,
// kept in both: one row per row that was alike afterwards, keyed by the other
// database's identity, the table and the row's key, with a hash of its
// values; and the one row without a peer that holds this database's own
// identity. Not one of the delivered tables: copying creates it when missing.
const TableDef &copyRecord();
// The heat-up program as it was when the log was imported (LogProgram: name,
// days, sequence, end temperature), one row per log keyed by its site_id, so
// that a later change of the program never changes an old log's figures.
const TableDef &logProgram();
// The device file of a log byte for byte, zlib-compressed and stored as
// base64 text (which both engines keep alike), with its name, size and
// SHA-256 (LogOriginal), one row per log.
const TableDef &logOriginal();
// The register of issued protocols (ProtocolIssues): one row per PDF written,
// with its log, kind, number, time, author, file name, pages and SHA-256.
const TableDef &protocolIssues();

// The CM measurements of a log (CmReadings): one row per measuring point,
// with its place, value in CM-% as typed, date and who measured, in the
// order entered.
const TableDef &cmReadings();
// The remarks of a log (LogRemarks): the log's own remark (kind "log", its
// text in remark) and, for an interruption or a deviation found by the
// figures, its cause (remark) and measure, the event named by its kind and
// its start.
const TableDef &logRemarks();

// The tables that came after the delivered file, in the order they came: a
// new database has them from the start, an older file gets them when opened.
QList<const TableDef *> laterTables();
// A log's figures that the units' overview adds up: one row per log, keyed
// by its site_id, kept when the log is imported. Not one of the delivered
// tables: the program creates it in a file that lacks it.
const TableDef &runFigures();
// The company's logo printed on the short protocol's cover: at most one row
// (logo_id "company"), the PNG or JPEG file as base64 text. Not one of the
// delivered tables: the program creates it in a file that lacks it.
const TableDef &companyLogo();

// The keys of the company settings that the protocol's cover prints.
inline const QString companyName = QStringLiteral("company.name");
inline const QString companyAddress = QStringLiteral("company.address");
inline const QString companyPhone = QStringLiteral("company.phone");
inline const QString companyEmail = QStringLiteral("company.email");

// Hours the boiler may take into the band after a change of the set
// temperature before the short protocol lists the ramp as a deviation; 12 without a row.
inline const QString rampLimitHours = QStringLiteral("protocol.ramp_limit_hours");

// The company's reference values for the screed, printed beside the log's:
// the days to wait after laying before heating, and the CM moisture up to
// which a floor may be laid on heated screed, for cement (CT, CTF) and
// calcium-sulphate screed (CA, CAF). Without a row the delivered values hold.
inline const QString cementWaitDays = QStringLiteral("reference.cement_wait_days");
inline const QString sulphateWaitDays = QStringLiteral("reference.sulphate_wait_days");
inline const QString cementCmPercent = QStringLiteral("reference.cement_cm_percent");
inline const QString sulphateCmPercent = QStringLiteral("reference.sulphate_cm_percent");
// The sentence above the short protocol's signatures.
inline const QString handoverText = QStringLiteral("protocol.handover_text");

// A Settings row as the delivered database holds it.
struct DeliveredSetting {
    QString id;
    QString name;
    int order;
};

// The four company settings, with empty values, in this order.
const QList<DeliveredSetting> &deliveredSettings();
// The settings of the "Richtwerte" page, as a row for each is made when the
// company first changes them: reference values, the ramp limit, the hand-over sentence.
const QList<DeliveredSetting> &referenceSettings();

} // namespace core::schema
