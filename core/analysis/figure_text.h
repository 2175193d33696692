// The figures as German text, the same in the window, the PDF and tarvlog.
#pragma once

#include "core/analysis/log_figures.h"
#include "platform/regional_settings.h"

#include <QString>

namespace core::analysis {

// "2 Tage 5 Std." from one day on, "5 Std. 30 Min." below, "30 Min." below
// an hour, "30 Sek." below a minute.
QString durationText(qint64 seconds);
// Hours with one decimal: "23,5".
QString hoursText(qint64 seconds, const platform::RegionalSettings &rs);
// A mean temperature with one decimal: "21,4".
QString meanText(double value, const platform::RegionalSettings &rs);
// A share as percent with one decimal: "87,5 %".
QString percentText(double share, const platform::RegionalSettings &rs);
// "20" for one set temperature, "20–25" for a range; empty without one.
QString setRangeText(const std::optional<int> &min, const std::optional<int> &max);
// Regional short date and long time: "05.03.2024 10:00:00"; empty when invalid.
QString dateTimeText(const QDateTime &time, const platform::RegionalSettings &rs);
// "09.03.2024 10:11:00 – 14:47:00, 4 Std. 36 Min."; the end's date only when it is another day.
QString periodText(const QDateTime &start, const QDateTime &end, const platform::RegionalSettings &rs);
// "09.03.2024 10:11:00 – 14:47:00" without the duration.
QString fromToText(const QDateTime &start, const QDateTime &end, const platform::RegionalSettings &rs);

// A deviation: its period and the boiler's lowest value (colder than the
// band) or highest value (warmer), or both; a ramp over the limit says so
// and gives the value nearest the band.
QString deviationText(const OutsideStretch &stretch, const platform::RegionalSettings &rs);
// What a ramp over the company's limit is called where it is listed among the deviations.
inline const QString notReachedText = QStringLiteral("Solltemperatur nicht erreicht");
// A ramp: "05.03.2024 06:00:00, 25 → 55 °C: erreicht nach 2 Std. 0 Min.", or
// "nicht erreicht in" when the step or the run ended first; "auf 25 °C" at the run's start.
QString rampText(const Ramp &ramp, const platform::RegionalSettings &rs);
// The ramps' label and their number with the longest: "3, längster 2 Std. 0 Min.";
// "keine"; empty without boiler temperatures.
inline const QString rampsLabel = QStringLiteral("Übergänge nach Sollwertwechsel");
QString rampsSumText(const LogFigures &figures);
// The longest stretch outside the band: "2 Std. 0 Min. ab 05.03.2024 23:00:00";
// "keine" when the boiler never left it; empty without boiler temperatures.
QString longestOutsideText(const LogFigures &figures, const platform::RegionalSettings &rs);
// How many deviations the figures list, or "keine"; empty without boiler temperatures.
QString deviationCountText(const LogFigures &figures);
// A log read less often than this is sparse: what happened between two
// readings is not known, and the figures say so.
inline constexpr qint64 sparseIntervalSeconds = 1800;
inline const QString notRecordedText = QStringLiteral("Werte zwischen den Messungen nicht aufgezeichnet");
// "1, zusammen 4 Std. 36 Min." or "keine"; empty for a log without times. A
// sparse log adds the pauses too short to be told from its readings:
// "keine; Pausen bis 7 Std. 30 Min. nicht erkennbar".
QString interruptionsSumText(const LogFigures &figures);
// The usual interval: "2 Std. 30 Min."; empty without one.
QString usualIntervalText(const LogFigures &figures);
// "Programm: 14 Tage; Lauf: 3 Std. 20 Min."; without the program's days only the run.
QString programAndRunText(const std::optional<int> &programDays, const LogFigures &figures);
// A run that ended early: "Programm abgebrochen nach 19 Std. 20 Min. von 10
// Tagen" when the run is more than an hour shorter than its program, or when
// the end line tells of an abort ("Abbruch", "abgebrochen"; then without
// "von …" when the program is not known). Empty for a whole run or a log without times.
QString abortedRunText(const std::optional<int> &programDays, const LogFigures &figures);
// A day's notes in the order a reader checks them: its interruptions
// ("Unterbrechung " and the period), then its listed messages with their time.
QStringList dayNotes(const DayFigures &day, const platform::RegionalSettings &rs);
// How many notes the day has in all: those of dayNotes and the messages not listed.
int dayNoteCount(const DayFigures &day);
// What stands between a day's notes where they share one line or cell.
inline const QString dayNoteSeparator = QStringLiteral("; ");
// The day's notes on one line, those not listed counted at the end:
// "08:00:00 Netzausfall; 09:00:00 Netz wieder da; … und 3 weitere".
QString dayNotesText(const DayFigures &day, const platform::RegionalSettings &rs);

// A day's hours with the boiler in the band: "19,4"; empty on a day without
// boiler temperatures, where no time could be in it.
QString dayHoursInBandText(const DayFigures &day, const platform::RegionalSettings &rs);
// "min 18 °C, Mittel 21,4 °C, max 29 °C"; empty without boiler temperatures.
QString boilerRangeText(const std::optional<BoilerStats> &boiler, const platform::RegionalSettings &rs);

// A figure with its label, as a summary lists it ("Label: value").
struct FigureLine {
    QString label;
    QString value;
};
// How the boiler followed the set temperature over the run (a sparse log's
// band time with notRecordedText beside it): the set range,
// the boiler's range, its time in the band and its longest time outside it.
// The command-line summary and the short protocol's cover both list these.
QList<FigureLine> temperatureLines(const LogFigures &figures, const platform::RegionalSettings &rs);
// The log's figures at a glance, as the command-line summary and the exported
// workbook list them: start, end, duration, program and run, last message,
// lines, interval, interruptions, message counts, then temperatureLines.
QList<FigureLine> summaryLines(const LogFigures &figures, const std::optional<int> &programDays,
                               const platform::RegionalSettings &rs);
// The last line of a list cut short: "… und 12 weitere", the count for %1.
inline const QString moreTextPattern = QStringLiteral("… und %1 weitere");
QString moreText(int count);

} // namespace core::analysis
