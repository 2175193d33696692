// A log's rows in a per-log table, hashed and carried column by column as the file or the server stores them.
#include "core/logs/per_log_rows.h"

#include "core/db/connection.h"
#include "core/db/table_sql.h"
#include "core/logs/copy_record.h"
#include "core/schema/field_names.h"
#include "core/schema/schema.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace core::logs {

namespace {

// The columns that tell a log's rows apart: every field but a row's own id
// and the original's packed content.
QStringList comparedColumns(const schema::TableDef &table)
{
    QStringList columns;
    for (const schema::FieldDef &field : table.fields) {
        // The key is dropped only when it is not site_id. A table keyed by site_id holds one row
        // per log, and that key names the log.
        const bool ownId = field.name == table.keyField && table.keyField != schema::fields::site_id;
        if (!ownId && field.name != schema::fields::packed_content)
            columns << field.name;
    }
    return columns;
}

} // namespace

QHash<QString, QString> logRowHashes(const db::Connection &con, const schema::TableDef &table)
{
    const QStringList columns = comparedColumns(table);
    // The position of site_id among the selected columns, used to group each row under its log.
    const int key = int(columns.indexOf(schema::fields::site_id));
    db::Statement read(con, QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), table.name));
    QHash<QString, QStringList> rows;
    QList<QVariant> values;
    while (read.step()) {
        values.clear();
        for (int i = 0; i < columns.size(); ++i)
            values.append(read.stored(i));
        // Each row is hashed on its own and collected under its log's site_id.
        rows[read.text(key)].append(copyrecord::hashOf(values));
    }
    QHash<QString, QString> hashes;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        // Sorting makes the set hash independent of the order the engine returns rows: rows A, B
        // and rows B, A give the same hash.
        std::sort(it->begin(), it->end());
        hashes.insert(it.key(), copyrecord::hashOf(QList<QVariant>(it->cbegin(), it->cend())));
    }
    return hashes;
}

void carryLogRows(const db::Connection &from, const db::Connection &to, const schema::TableDef &table, const QString &siteId)
{
    // Unlike the hashing, the copy reads every field, own ids and packed content included.
    const int n = int(table.fields.size());
    QList<QList<QVariant>> rows;
    // The site_id condition is bound as the first parameter.
    db::Statement read(from, db::selectSql(table, {}, schema::fields::site_id, {}, from.dialect()));
    read.bind(1, siteId);
    while (read.step()) {
        QList<QVariant> &row = rows.emplace_back();
        for (int i = 0; i < n; ++i)
            row.append(read.stored(i));
    }
    // Deleting before inserting means a log with no rows in from ends with none in to.
    db::Statement drop(to, QStringLiteral("DELETE FROM %1 WHERE site_id = ?1").arg(table.name));
    drop.bind(1, siteId);
    drop.execute();
    db::Statement insert(to, table);
    for (const QList<QVariant> &row : rows) {
        // One prepared insert is reused, cleared before each row.
        insert.reset();
        for (int i = 0; i < n; ++i)
            insert.bind(i + 1, row.at(i));
        insert.execute();
    }
}

} // namespace core::logs
