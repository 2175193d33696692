// SQL text from table definitions. Only names of the definition go into it; values are always bound.
#include "core/data/table_sql.h"

namespace core {

namespace {

QString whereAddressed(const TableDef &table, RowAddress address, qsizetype parameter)
{
    // For ByRowid the key field must also be NULL, so a rowid only ever addresses a row stored
    // without a key; a row that has one is found by its key alone.
    const QString format = address == RowAddress::ByRowid ? QStringLiteral(" WHERE rowid=?%1 AND %2 IS NULL")
                                                          : QStringLiteral(" WHERE %2=?%1");
    // arg(parameter) fills %1 and arg(keyField) then fills %2; with parameter 4 and key "id",
    // ByKey gives " WHERE id=?4".
    return format.arg(parameter).arg(table.keyField);
}

// The addressed row, and only while each field still holds what parameters
// n+2..2n+1 give: equal values, or both empty.
QString whereAddressedAsStored(const TableDef &table, RowAddress address)
{
    const qsizetype n = table.fields.size();
    // The numbers follow updateSql's parameters 1..n: with three fields the address is ?4 and the
    // stored values are ?5, ?6 and ?7.
    QString sql = whereAddressed(table, address, n + 1);
    for (qsizetype i = 0; i < n; ++i)
        sql += QStringLiteral(" AND %1 IS ?%2").arg(table.fields.at(i).name).arg(n + 2 + i);
    return sql;
}

} // namespace

QString createTableSql(const TableDef &table)
{
    QStringList columns;
    for (const FieldDef &field : table.fields) {
        // leftJustified pads the name to 15 characters so the declarations line up; a longer name
        // is kept whole, not cut.
        QString column = QStringLiteral("    ") + field.name.leftJustified(15) + QLatin1Char(' ') + sqlDeclaration(field);
        // The key field becomes PRIMARY KEY only when the definition says so; otherwise it is a
        // plain column like the others.
        if (table.keyIsPrimary && field.name == table.keyField)
            column += QStringLiteral(" PRIMARY KEY");
        columns << column;
    }
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(table.name, columns.join(QStringLiteral(",\n")));
}

QStringList createIndexSql(const TableDef &table)
{
    QStringList statements;
    for (const QString &column : table.indexed)
        statements << QStringLiteral("CREATE INDEX %1_%2 ON %1(%2)").arg(table.name, column);
    return statements;
}

QString selectSql(const TableDef &table, const QString &condition, const QString &detailField, const QString &orderBy)
{
    QStringList columns;
    for (const FieldDef &field : table.fields)
        columns << field.name;
    // The rowid comes last, so its column index equals the number of fields.
    columns << QStringLiteral("rowid");
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), table.name);
    QStringList conditions;
    // A condition of only blanks counts as none. The parentheses keep an OR inside it from binding
    // across the AND with the detail condition.
    if (!condition.trimmed().isEmpty())
        conditions << QStringLiteral("(%1)").arg(condition);
    if (!detailField.isEmpty())
        conditions << QStringLiteral("%1 = ?1").arg(detailField);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

QString insertSql(const TableDef &table)
{
    QStringList columns, places;
    for (int i = 0; i < table.fields.size(); ++i) {
        columns << table.fields.at(i).name;
        // Parameters are numbered 1-based in field order, the same numbering updateSql uses for
        // its SET.
        places << QStringLiteral("?%1").arg(i + 1);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table.name, columns.join(QLatin1Char(',')), places.join(QLatin1Char(',')));
}

QString updateSql(const TableDef &table, RowAddress address)
{
    QStringList sets;
    for (int i = 0; i < table.fields.size(); ++i)
        sets << QStringLiteral("%1=?%2").arg(table.fields.at(i).name).arg(i + 1);
    return QStringLiteral("UPDATE %1 SET %2").arg(table.name, sets.join(QLatin1Char(','))) + whereAddressedAsStored(table, address);
}

QString deleteSql(const TableDef &table, RowAddress address)
{
    // The SQL text never uses parameters 1..n here, yet the address is still n+1 and the stored
    // values n+2..2n+1, the same numbers an update binds.
    return QStringLiteral("DELETE FROM %1").arg(table.name) + whereAddressedAsStored(table, address);
}

QString selectAddressedSql(const TableDef &table, RowAddress address)
{
    // With no condition, detail field or order, selectSql adds no WHERE or ORDER BY, so the
    // appended address clause becomes the statement's only WHERE.
    return selectSql(table, {}, {}, {}) + whereAddressed(table, address, 1);
}

} // namespace core
