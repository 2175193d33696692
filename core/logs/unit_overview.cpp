// The overview in two reads: the sums by serial number, then the latest log of each for its site.
#include "core/logs/unit_overview.h"

#include "core/db/connection.h"
#include "core/db/stored_value.h"

#include <QHash>

namespace core::logs {

QList<UnitRow> unitOverview(const db::Connection &con)
{
    QList<UnitRow> units;
    QHash<QString, int> bySerial;
    db::Statement sums(con, QStringLiteral(
        "SELECT h.boiler_serial, count(*), sum(f.run_days), sum(f.run_seconds), sum(f.fault_messages),"
        " min(h.start_date), max(h.start_date)"
        " FROM LogHeader h LEFT JOIN RunFigures f ON f.site_id = h.site_id"
        " WHERE h.boiler_serial IS NOT NULL AND h.boiler_serial <> ''"
        " GROUP BY h.boiler_serial ORDER BY h.boiler_serial"));
    while (sums.step()) {
        UnitRow unit;
        unit.serial = sums.text(0);
        unit.runs = int(sums.integer(1));
        unit.days = sums.isNull(2) ? 0 : int(sums.integer(2));
        unit.runSeconds = sums.isNull(3) ? 0 : sums.integer(3);
        unit.faultMessages = sums.isNull(4) ? 0 : int(sums.integer(4));
        unit.firstRun = db::readStoredDate(sums, 5);
        unit.lastRun = db::readStoredDate(sums, 6);
        bySerial.insert(unit.serial, int(units.size()));
        units.append(unit);
    }
    // The latest start wins, a later stored log among equal ones; a log
    // without a start counts before every dated one.
    db::Statement sites(con, QStringLiteral("SELECT boiler_serial, site_name, start_date FROM LogHeader"
                                        " WHERE boiler_serial IS NOT NULL AND boiler_serial <> '' ORDER BY rowid"));
    QHash<QString, QDate> latest;
    while (sites.step()) {
        const auto it = bySerial.constFind(sites.text(0));
        if (it == bySerial.constEnd())
            continue;
        const QDate start = db::readStoredDate(sites, 2);
        const auto seen = latest.constFind(sites.text(0));
        if (seen != latest.constEnd() && seen->isValid() && (!start.isValid() || start < *seen))
            continue;
        latest.insert(sites.text(0), start);
        units[*it].lastSite = sites.isNull(1) ? QString() : sites.text(1);
    }
    return units;
}

} // namespace core::logs
