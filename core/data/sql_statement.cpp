// Executing an SQL statement with its named parameters bound.
#include "core/data/sql_statement.h"

#include "core/db/connection.h"

namespace core::data {

void SqlStatement::execute()
{
    db::Statement stmt(m_con, m_sql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        stmt.bind(QLatin1Char(':') + it.key(), it.value());
    stmt.execute();
    m_rowsAffected = stmt.changes();
}

} // namespace core::data
