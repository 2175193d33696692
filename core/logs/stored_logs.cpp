// The query that finds a stored log by its identity; the lines are in file order by rowid.
#include "core/logs/stored_logs.h"

#include "core/db/connection.h"
#include "core/db/table_sql.h"

namespace core::logs {

bool logIsStored(const db::Connection &con, const LogIdentity &log)
{
    // %1 becomes the connection dialect's comparison from db::sameAs, used alike for all ten
    // values. The first line is the site's LogData row with the lowest rowid, and the last line is
    // the one with the highest.
    db::Statement find(con, QStringLiteral(
        "SELECT 1 FROM LogHeader h"
        " WHERE h.boiler_serial %1 ?1 AND h.start_date %1 ?2"
        " AND (SELECT count(*) FROM LogData d WHERE d.site_id = h.site_id) = ?3"
        " AND EXISTS (SELECT 1 FROM (SELECT log_date, log_time FROM LogData d WHERE d.site_id = h.site_id"
        "                            ORDER BY rowid LIMIT 1) f"
        "             WHERE f.log_date %1 ?4 AND f.log_time %1 ?5)"
        " AND EXISTS (SELECT 1 FROM (SELECT log_date, log_time, set_temp, boiler_temp, message FROM LogData d"
        "                            WHERE d.site_id = h.site_id ORDER BY rowid DESC LIMIT 1) l"
        "             WHERE l.log_date %1 ?6 AND l.log_time %1 ?7 AND l.set_temp %1 ?8 AND l.boiler_temp %1 ?9"
        "             AND l.message %1 ?10)"
        " LIMIT 1").arg(db::sameAs(con.dialect())));
    // The bind numbers match ?1 to ?10 in the query, so the order here decides which column each
    // LogIdentity field is compared with.
    find.bind(1, log.boilerSerial);
    find.bind(2, log.startDate);
    find.bind(3, log.lineCount);
    find.bind(4, log.firstDate);
    find.bind(5, log.firstTime);
    find.bind(6, log.lastDate);
    find.bind(7, log.lastTime);
    find.bind(8, log.lastSetTemp);
    find.bind(9, log.lastBoilerTemp);
    find.bind(10, log.lastMessage);
    // True once a row comes back, that is, when some header matches all ten values.
    return find.step();
}

} // namespace core::logs
