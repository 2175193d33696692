// The earlier entries read with one bound query per field; the field is one of the editor's own, never the user's text.
#include "core/logs/earlier_entries.h"

#include "core/common/error.h"
#include "core/db/connection.h"
#include "core/schema/field_names.h"

namespace core::logs {

QStringList earlierEntries(const db::Connection &con, const QString &field, int limit)
{
    if (field != schema::fields::site_name && field != schema::fields::site_address && field != schema::fields::created_by)
        throw common::Error(QStringLiteral("Für das Feld „%1“ werden keine früheren Einträge angeboten.").arg(field));
    db::Statement read(con, QStringLiteral("SELECT DISTINCT %1 FROM LogHeader WHERE %1 IS NOT NULL AND %1 <> '' ORDER BY %1 LIMIT ?1")
                            .arg(field));
    read.bind(1, limit);
    QStringList values;
    while (read.step())
        values << read.text(0);
    return values;
}

} // namespace core::logs
