// tarvlog show: one log's lines as the details grid shows them, tab-separated, in table order, or its figures.
#include "tools/tarvlog/commands.h"

#include "core/analysis/figure_text.h"
#include "core/analysis/log_rows.h"
#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/data/log_rules.h"

namespace {

using namespace core::analysis;

void printLines(const core::TableObject &lines, QTextStream &out)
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

// "min / mean / max", or empty without boiler temperatures.
QString boilerText(const std::optional<BoilerStats> &boiler, const platform::RegionalSettings &rs)
{
    if (!boiler)
        return {};
    return QStringLiteral("%1 / %2 / %3").arg(boiler->min).arg(meanText(boiler->mean, rs)).arg(boiler->max);
}

// The figures as "Label: value" lines, then the steps, messages and days as
// tab-separated tables under a heading each.
void printSummary(const LogFigures &f, const platform::RegionalSettings &rs, QTextStream &out)
{
    const auto line = [&](const QString &label, const QString &value) { out << label << ": " << value << '\n'; };
    const auto row = [&](const QStringList &cells) { out << cells.join(QLatin1Char('\t')) << '\n'; };

    line(QStringLiteral("Start"), dateTimeText(f.start, rs));
    line(QStringLiteral("Ende"), dateTimeText(f.end, rs));
    line(QStringLiteral("Dauer"), f.start.isValid() ? durationText(f.durationSeconds) : QString());
    line(QStringLiteral("Zeilen"), QString::number(f.lineCount));
    line(QStringLiteral("Meldungen"), QString::number(f.messageCount));
    line(QStringLiteral("Meldungen während des Laufs"), QString::number(f.runMessageCount));
    line(QStringLiteral("Solltemperatur (°C)"), setRangeText(f.setMin, f.setMax));
    line(QStringLiteral("Kesseltemperatur min / Mittel / max (°C)"), boilerText(f.boiler, rs));
    const auto share = f.bandShare();
    line(QStringLiteral("Kessel im Band ±%1 °C um Soll").arg(bandDegrees),
         share ? QStringLiteral("%1 (%2 von %3)").arg(percentText(*share, rs), durationText(f.secondsInBand),
                                                      durationText(f.sampledSeconds))
               : QString());
    line(QStringLiteral("Längste Zeit außerhalb"),
         f.longestOutside ? QStringLiteral("%1 ab %2").arg(durationText(f.longestOutside->seconds),
                                                           dateTimeText(f.longestOutside->start, rs))
                          : QString());

    out << "\nSollwertstufen\n";
    row({"Start", "Dauer", "Soll (°C)", "Kessel min / Mittel / max (°C)"});
    for (const SetStep &step : f.steps)
        row({dateTimeText(step.start, rs), durationText(step.seconds), QString::number(step.setTemp),
             boilerText(step.boiler, rs)});

    out << "\nMeldungen\n";
    row({"Zeile", "Datum", "Uhrzeit", "Text"});
    for (const MessageRow &message : f.messages)
        row({QString::number(message.row + 1), message.date.isValid() ? core::dateToText(message.date, rs) : QString(),
             message.time.isValid() ? core::timeToText(message.time, rs) : QString(), message.text});

    out << "\nTage\n";
    row({"Datum", "Soll (°C)", "Kessel min / Mittel / max (°C)", "Stunden im Band", "Meldungen"});
    for (const DayFigures &day : f.days) {
        QStringList messages;
        for (const MessageRow &message : day.messages)
            messages << (message.time.isValid() ? core::timeToText(message.time, rs) + QLatin1Char(' ') : QString())
                            + message.text;
        row({core::dateToText(day.date, rs), setRangeText(day.setMin, day.setMax), boilerText(day.boiler, rs),
             hoursText(day.secondsInBand, rs), messages.join(QStringLiteral("; "))});
    }
}

int showLog(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    const bool summary = args.removeAll(QStringLiteral("--summary")) > 0;
    if (args.size() != 1)
        throw core::Error(QStringLiteral("show needs one SITE_ID"));
    const QString siteId = args.first();

    core::TDM dm;
    tarvlog::openDatabase(dm, path, err, core::Access::ReadOnly);
    if (!dm.dbHeader.locate(core::fields::site_id, siteId))
        throw core::Error(QStringLiteral("no log with site_id '%1'").arg(siteId));
    // dbData follows the current log through the master link.
    if (summary)
        printSummary(logFigures(logRows(dm.dbData)), dm.regionalSettings(), out);
    else
        printLines(dm.dbData, out);
    return 0;
}

} // namespace

TARVLOG_COMMAND("show", "show SITE_ID [--summary] [--db FILE]", showLog);
