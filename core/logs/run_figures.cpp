// The run figures: worked out from a log's lines once, stored beside the log, read back by the units' overview.
#include "core/logs/run_figures.h"

#include "core/analysis/log_figures.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/db/connection.h"
#include "core/db/create_database.h"
#include "core/logs/log_line_reader.h"
#include "core/db/table_sql.h"
#include "core/schema/schema.h"

namespace core::logs {

// Interruptions are subtracted and the result is held at 0: a duration of 3600 with 4000
// interrupted gives 0.
RunFigures runFiguresOf(const common::LogLines &lines)
{
    const analysis::LogFigures figures = analysis::logFigures(lines);
    RunFigures run;
    run.runSeconds = qMax<qint64>(0, figures.durationSeconds - figures.interruptedSeconds);
    run.days = int(figures.days.size());
    run.faultMessages = figures.runMessageCount;
    return run;
}

void storeRunFigures(const db::Connection &con, const QString &siteId, const RunFigures &figures)
{
    // Deleting first keeps one figures row per log when the figures are stored again.
    db::Statement drop(con, QStringLiteral("DELETE FROM RunFigures WHERE site_id = ?1"));
    drop.bind(1, siteId);
    drop.execute();
    // Bound by position, so the values must follow the column order insertSql gives for
    // RunFigures.
    db::Statement insert(con, db::insertSql(schema::runFigures(), con.dialect()));
    insert.bind(1, siteId);
    insert.bind(2, figures.runSeconds);
    insert.bind(3, figures.days);
    insert.bind(4, figures.faultMessages);
    insert.execute();
}

int completeRunFigures(data::TDM &dm)
{
    // Throws with the reason appended when this file cannot keep figures.
    if (!dm.figuresUnavailable().isEmpty())
        throw common::Error(QStringLiteral("Die Gerätedaten lassen sich in dieser Datenbank nicht führen: ") + dm.figuresUnavailable());
    QStringList missing;
    // Selects stored logs that have no figures row; headers with a null site_id are skipped.
    db::Statement find(dm.con, QStringLiteral("SELECT h.site_id FROM LogHeader h WHERE h.site_id IS NOT NULL"
                                          " AND NOT EXISTS (SELECT 1 FROM RunFigures f WHERE f.site_id = h.site_id)"));
    while (find.step())
        missing << find.text(0);
    // Returns before the read-only check, so a read-only file whose figures are complete is no
    // error.
    if (missing.isEmpty())
        return 0;
    // Counting before this check lets the message give how many logs are missing figures.
    if (dm.con.isReadOnly())
        throw common::Error(QStringLiteral("Die Gerätedaten von %1 Aufzeichnungen fehlen und können in der schreibgeschützten Datenbank nicht ergänzt werden.")
                        .arg(missing.size()));
    // Each log's lines are read and its figures stored one log at a time. A failure rolls back
    // every log stored so far.
    dm.storeInTransaction(QStringLiteral("Die Gerätedaten wurden nicht ergänzt: "), data::TDM::OnFailure::RollBack, [&] {
        for (const QString &siteId : missing)
            storeRunFigures(dm.con, siteId, runFiguresOf(LogLineReader(dm.con, siteId)));
    });
    return int(missing.size());
}

} // namespace core::logs
