// The four tables of TarvLogs.db, declared once: fields, kinds, sizes, labels, key columns.
#pragma once

#include "core/data/field_def.h"

#include <QList>
#include <QString>

namespace core {

struct TableDef {
    QString name;
    QString keyField;
    QList<FieldDef> fields;

    int indexOf(const QString &fieldName) const;   // -1 when absent
    const FieldDef &field(const QString &fieldName) const;   // throws core::Error when absent
};

namespace schema {

const TableDef &settings();    // Settings
const TableDef &logHeader();   // LogHeader
const TableDef &logData();     // LogData
const TableDef &programs();    // Programs

QList<const TableDef *> allTables();

} // namespace schema

} // namespace core
