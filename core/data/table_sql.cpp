// SQL text from table definitions. Only names of the definition go into it; values are always bound.
#include "core/data/table_sql.h"

namespace core {

QString createTableSql(const TableDef &table)
{
    QStringList columns;
    for (const FieldDef &field : table.fields) {
        QString column = QStringLiteral("    ") + field.name.leftJustified(15) + QLatin1Char(' ') + sqlDeclaration(field);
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

} // namespace core
