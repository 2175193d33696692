// The four tables of TarvLogs.db, declared once: fields, kinds, sizes, labels, key columns.
#pragma once

#include "core/schema/field_def.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

struct TableDef {
    QString name;
    QString keyField;
    QList<FieldDef> fields;
    // How the file finds rows: the key declared as the primary key, or not,
    // and the columns with an index of their own (named <table>_<column>).
    bool keyIsPrimary = false;
    QStringList indexed;

    int indexOf(const QString &fieldName) const;   // -1 when absent
    const FieldDef &field(const QString &fieldName) const;   // throws core::Error when absent
};

namespace schema {

const TableDef &settings();    // Settings
const TableDef &logHeader();   // LogHeader
const TableDef &logData();     // LogData
const TableDef &programs();    // Programs

QList<const TableDef *> allTables();

// The screed details of a log, entered in the protocol editor for the short
// protocol: one row per log at most, keyed by its site_id. Not one of the
// delivered tables: the program creates it in a file that lacks it.
const TableDef &screedDetails();

// A log's figures that the units' overview adds up: one row per log, keyed
// by its site_id, kept when the log is imported. Not one of the delivered
// tables: the program creates it in a file that lacks it.
const TableDef &runFigures();

// The keys of the company settings that the protocol's cover prints.
inline const QString companyName = QStringLiteral("company.name");
inline const QString companyAddress = QStringLiteral("company.address");
inline const QString companyPhone = QStringLiteral("company.phone");
inline const QString companyEmail = QStringLiteral("company.email");

// A Settings row as the delivered database holds it.
struct DeliveredSetting {
    QString id;
    QString name;
    int order;
};

// The four company settings, with empty values, in this order.
const QList<DeliveredSetting> &deliveredSettings();

} // namespace schema

} // namespace core
