// tarvlog show: one log's lines as the details grid shows them, tab-separated, in table order, or its figures.
#include "tools/tarvlog/commands.h"

#include "core/analysis/figure_text.h"
#include "core/analysis/figure_rules.h"
#include "core/analysis/program_days.h"
#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/log_rules.h"
#include "core/logs/log_line_reader.h"

namespace {

using namespace core::analysis;

void printLines(const core::data::TableObject &lines, QTextStream &out)
{
    QList<int> columns;
    for (const QString &field : core::logs::lineColumns())
        columns << lines.fieldIndex(field);
    for (int row = 0; row < lines.recordCount(); ++row) {
        QStringList cells;
        for (const int column : columns)
            cells << lines.textAt(row, column);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

// "min / mean / max" in a table cell under such a heading, or empty without boiler temperatures.
QString boilerText(const std::optional<BoilerStats> &boiler, const platform::RegionalSettings &rs)
{
    if (!boiler)
        return {};
    return QStringLiteral("%1 / %2 / %3").arg(boiler->min).arg(meanText(boiler->mean, rs)).arg(boiler->max);
}

// A list's rows, then "… und N weitere" when it was cut.
template <typename T, typename Row>
void printListed(const Listed<T> &list, QTextStream &out, const Row &row)
{
    for (const T &item : list.items)
        row(item);
    if (list.more() > 0)
        out << moreText(list.more()) << '\n';
}

// The figures as "Label: value" lines, then the interruptions, deviations,
// ramps, steps, messages and days as tab-separated tables under a heading each.
void printSummary(const LogFigures &f, const std::optional<int> &programDays, const platform::RegionalSettings &rs,
                  QTextStream &out)
{
    const auto line = [&](const QString &label, const QString &value) { out << label << ": " << value << '\n'; };
    const auto row = [&](const QStringList &cells) { out << cells.join(QLatin1Char('\t')) << '\n'; };
    for (const FigureLine &figure : summaryLines(f, programDays, rs))
        line(figure.label, figure.value);

    out << "\nUnterbrechungen\n";
    printListed(f.interruptions, out, [&](const Interruption &pause) { out << periodText(pause.start, pause.end, rs) << '\n'; });

    out << "\nAbweichungen (ab " << durationText(minDeviationSeconds) << " außerhalb ±" << bandDegrees << " °C)\n";
    printListed(f.deviations, out, [&](const OutsideStretch &stretch) { out << deviationText(stretch, rs) << '\n'; });

    out << '\n' << rampsLabel << '\n';
    printListed(f.ramps, out, [&](const Ramp &ramp) { out << rampText(ramp, rs) << '\n'; });

    out << "\nSollwertstufen\n";
    row({"Start", "Dauer", "Soll (°C)", "Kessel min / Mittel / max (°C)"});
    printListed(f.steps, out, [&](const SetStep &step) {
        row({dateTimeText(step.start, rs), durationText(step.seconds), QString::number(step.setTemp),
             boilerText(step.boiler, rs)});
    });

    out << "\nMeldungen\n";
    row({"Zeile", "Datum", "Uhrzeit", "Text"});
    printListed(f.messages, out, [&](const MessageRow &message) {
        row({QString::number(message.row + 1), message.date.isValid() ? core::common::dateToText(message.date, rs) : QString(),
             message.time.isValid() ? core::common::timeToText(message.time, rs) : QString(), message.text});
    });

    out << "\nTage\n";
    row({"Datum", "Soll (°C)", "Kessel min / Mittel / max (°C)", "Stunden im Band", "Meldungen und Unterbrechungen"});
    for (const DayFigures &day : f.days)
        row({core::common::dateToText(day.date, rs), setRangeText(day.setMin, day.setMax), boilerText(day.boiler, rs),
             dayHoursInBandText(day, rs), dayNotesText(day, rs)});
}

int showLog(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    const bool summary = args.removeAll(QStringLiteral("--summary")) > 0;
    if (args.size() != 1)
        throw core::common::Error(QStringLiteral("show braucht eine SITE_ID."));
    const QString siteId = args.first();

    core::data::TDM dm;
    // The lines as the grid shows them come from dbData, which follows the
    // current log through the master link; the figures read them one at a time.
    tarvlog::openDatabase(dm, path, err, core::db::Access::ReadOnly,
                          summary ? core::data::TDM::Lines::OnRequest : core::data::TDM::Lines::Held);
    tarvlog::locateLog(dm, siteId);
    if (summary)
        printSummary(logFigures(*core::logs::currentLogLines(dm), figureRules(dm.dbPostavke)), logProgramDays(dm.dbLogProgram, dm.dbPrograms, dm.dbHeader.text(core::schema::fields::program_name)),
                     dm.regionalSettings(), out);
    else
        printLines(dm.dbData, out);
    return 0;
}

} // namespace

TARVLOG_COMMAND("show", "show SITE_ID [--summary] [--db DATEI]", showLog);
