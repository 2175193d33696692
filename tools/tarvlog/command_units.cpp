// tarvlog units: the units' overview as "Geräte" shows it, one unit a line.
#include "tools/tarvlog/commands.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/logs/run_figures.h"
#include "core/logs/unit_overview.h"

namespace {

// Takes the --db option and rejects any other argument before opening, so a wrong call touches no
// database. The database opens with the default read-write access, since completeRunFigures may
// store figures. The command then prints a header line and one tab-separated row per unit. Errors
// are thrown, not returned, so the only return value is 0.
int listUnits(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    if (!args.isEmpty())
        throw core::common::Error(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    core::data::TDM dm;
    tarvlog::openDatabase(dm, path, err);
    // Logs stored before their figures were kept get them now, once.
    const int made = core::logs::completeRunFigures(dm);
    // The notice goes to err and only when figures were made, so out stays a plain table that can
    // be read by other tools.
    if (made > 0)
        err << QStringLiteral("Gerätedaten von %1 Aufzeichnungen ergänzt").arg(made) << Qt::endl;
    out << QStringLiteral("Seriennummer\tEinsätze\tEinsatztage\tBetriebsstunden\tMeldungen\tErster Einsatz\tLetzter Einsatz\tLetzte Baustelle\n");
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const core::logs::UnitRow &u : core::logs::unitOverview(dm.con)) {
        const auto date = [&dm](const QDate &d) { return d.isValid() ? core::common::dateToText(d, dm.regionalSettings()) : QString(); };
        // Hours are runSeconds / 3600 with one decimal in German notation, e.g. 5400 s gives
        // "1,5". An invalid date gives an empty cell, so the column count stays at eight.
        out << QStringList{u.serial, QString::number(u.runs), QString::number(u.days),
                           german.toString(double(u.runSeconds) / 3600.0, 'f', 1), QString::number(u.faultMessages),
                           date(u.firstRun), date(u.lastRun), u.lastSite}
                   .join(QLatin1Char('\t'))
            << '\n';
    }
    return 0;
}

} // namespace

// The default Drawing::Draws applies here, so the tool starts a GUI application for this command.
TARVLOG_COMMAND("units", "units [--db DATEI]", listUnits);
