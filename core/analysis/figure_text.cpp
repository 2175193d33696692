// German texts of durations, hours, temperatures and shares.
#include "core/analysis/figure_text.h"

#include "core/common/conversions.h"

namespace core::analysis {

namespace {

QString decimalText(double value, const platform::RegionalSettings &rs)
{
    // Always one decimal with a point, replaced by the regional separator when one is set; a null
    // separator keeps the point.
    QString text = QString::number(value, 'f', 1);
    if (!rs.decimalSeparator.isNull())
        text.replace(QLatin1Char('.'), rs.decimalSeparator);
    return text;
}

} // namespace

QString durationText(qint64 seconds)
{
    // Negative input counts as zero, and seconds below a full minute are dropped. Example: 93784
    // seconds give 1563 minutes, so 1 day and 2 hours: "1 Tag 2 Std.", minutes no longer shown.
    const qint64 minutes = std::max<qint64>(0, seconds) / 60;
    const qint64 days = minutes / (24 * 60);
    // The hours left after the whole days.
    const qint64 hours = minutes / 60 % 24;
    if (days > 0)
        return QStringLiteral("%1 %2 %3 Std.").arg(days).arg(days == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage")).arg(hours);
    // Example: 5400 seconds give "1 Std. 30 Min.".
    if (hours > 0)
        return QStringLiteral("%1 Std. %2 Min.").arg(hours).arg(minutes % 60);
    if (minutes > 0)
        return QStringLiteral("%1 Min.").arg(minutes);
    // Below a minute the seconds themselves are shown, clamped at zero.
    return QStringLiteral("%1 Sek.").arg(std::max<qint64>(0, seconds));
}

QString hoursText(qint64 seconds, const platform::RegionalSettings &rs)
{
    // Example: 84600 seconds give 23.5, shown as "23,5" with a comma separator.
    return decimalText(double(seconds) / 3600.0, rs);
}

QString meanText(double value, const platform::RegionalSettings &rs)
{
    return decimalText(value, rs);
}

QString percentText(double share, const platform::RegionalSettings &rs)
{
    // The share is a fraction: 0.875 becomes "87,5 %".
    return decimalText(share * 100.0, rs) + QStringLiteral(" %");
}

QString setRangeText(const std::optional<int> &min, const std::optional<int> &max)
{
    // Both ends are needed; one alone gives no text.
    if (!min || !max)
        return {};
    if (*min == *max)
        return QString::number(*min);
    return QStringLiteral("%1–%2").arg(*min).arg(*max);
}

QString dateTimeText(const QDateTime &time, const platform::RegionalSettings &rs)
{
    if (!time.isValid())
        return {};
    return common::dateToText(time.date(), rs) + QLatin1Char(' ') + common::timeToText(time.time(), rs);
}

QString fromToText(const QDateTime &start, const QDateTime &end, const platform::RegionalSettings &rs)
{
    // The end's date is written only when it differs from the start's date.
    const QString until = end.date() == start.date() ? common::timeToText(end.time(), rs) : dateTimeText(end, rs);
    return dateTimeText(start, rs) + QStringLiteral(" – ") + until;
}

QString periodText(const QDateTime &start, const QDateTime &end, const platform::RegionalSettings &rs)
{
    // An end before the start reads as "0 Sek.", since durationText clamps negative seconds.
    return fromToText(start, end, rs) + QStringLiteral(", ") + durationText(start.secsTo(end));
}

QString deviationText(const OutsideStretch &stretch, const platform::RegionalSettings &rs)
{
    QString text = periodText(stretch.start, stretch.end(), rs);
    // A ramp's useful value is how near the boiler came: its highest value on the way up, its lowest on the way down.
    if (stretch.notReached)
        return text + QStringLiteral(", ") + notReachedText
            + (stretch.below ? QStringLiteral(", höchster Kesselwert %1 °C").arg(stretch.boilerMax)
                             : QStringLiteral(", tiefster Kesselwert %1 °C").arg(stretch.boilerMin));
    // A stretch that crossed from one side of the band to the other without a row in it has both
    // flags set and shows both values.
    if (stretch.below)
        text += QStringLiteral(", tiefster Kesselwert %1 °C").arg(stretch.boilerMin);
    if (stretch.above)
        text += QStringLiteral(", höchster Kesselwert %1 °C").arg(stretch.boilerMax);
    return text;
}

QString rampText(const Ramp &ramp, const platform::RegionalSettings &rs)
{
    // A ramp without a previous set temperature began at the run's first sample.
    const QString step = ramp.fromTemp ? QStringLiteral("%1 → %2 °C").arg(*ramp.fromTemp).arg(ramp.toTemp)
                                       : QStringLiteral("auf %1 °C").arg(ramp.toTemp);
    // The multi-argument arg() fills all placeholders in one step, so a "%" inside a filled text
    // is not read as another placeholder.
    return QStringLiteral("%1, %2: %3 %4")
        .arg(dateTimeText(ramp.start, rs), step,
             ramp.reached ? QStringLiteral("erreicht nach") : QStringLiteral("nicht erreicht in"), durationText(ramp.seconds));
}

QString rampsSumText(const LogFigures &figures)
{
    // Without a band share the line stays empty, as it does for logs with no boiler temperatures.
    if (!figures.bandShare())
        return {};
    if (figures.ramps.count == 0)
        return QStringLiteral("keine");
    // The longest is sought among the listed ramps.
    qint64 longest = 0;
    for (const Ramp &ramp : figures.ramps.items)
        longest = std::max(longest, ramp.seconds);
    return QStringLiteral("%1, längster %2").arg(figures.ramps.count).arg(durationText(longest));
}

QString longestOutsideText(const LogFigures &figures, const platform::RegionalSettings &rs)
{
    if (figures.longestOutside)
        return QStringLiteral("%1 ab %2").arg(durationText(figures.longestOutside->seconds),
                                               dateTimeText(figures.longestOutside->start, rs));
    // "keine" only when boiler time was sampled; with none sampled the value stays empty.
    return figures.sampledSeconds > 0 ? QStringLiteral("keine") : QString();
}

QString deviationCountText(const LogFigures &figures)
{
    if (!figures.bandShare())
        return {};
    return figures.deviations.count > 0 ? QString::number(figures.deviations.count) : QStringLiteral("keine");
}

QString interruptionsSumText(const LogFigures &figures)
{
    if (!figures.start.isValid())
        return {};
    const QString sum = figures.interruptions.count == 0
        ? QStringLiteral("keine")
        : QStringLiteral("%1, zusammen %2").arg(figures.interruptions.count).arg(durationText(figures.interruptedSeconds));
    // In a sparse log, pauses shorter than interruptionIntervals usual intervals, or
    // minInterruptionSeconds if that is more, cannot be told from the gaps between readings, and
    // the text gives that bound.
    if (figures.usualInterval <= sparseIntervalSeconds)
        return sum;
    return QStringLiteral("%1; Pausen bis %2 nicht erkennbar")
        .arg(sum, durationText(std::max(interruptionIntervals * figures.usualInterval, minInterruptionSeconds)));
}

QString usualIntervalText(const LogFigures &figures)
{
    return figures.usualInterval > 0 ? durationText(figures.usualInterval) : QString();
}

QString programAndRunText(const std::optional<int> &programDays, const LogFigures &figures)
{
    // The label "Lauf: " stays even when the log has no times; summaryLines calls this only for
    // timed logs.
    const QString run = QStringLiteral("Lauf: ") + (figures.start.isValid() ? durationText(figures.durationSeconds) : QString());
    if (!programDays)
        return run;
    return QStringLiteral("Programm: %1 %2; ").arg(*programDays).arg(*programDays == 1 ? QStringLiteral("Tag") : QStringLiteral("Tage"))
        + run;
}

QString abortedRunText(const std::optional<int> &programDays, const LogFigures &figures)
{
    if (!figures.start.isValid())
        return {};
    // A case-insensitive substring test, so longer words containing "abbruch" also count as an
    // abort.
    const bool told = figures.lastMessage.contains(QStringLiteral("abbruch"), Qt::CaseInsensitive)
        || figures.lastMessage.contains(QStringLiteral("abgebrochen"), Qt::CaseInsensitive);
    // An hour's grace: the unit's end line and the program's last minute need not meet exactly.
    const bool short_ = programDays && *programDays > 0
        && figures.durationSeconds + 3600 < qint64(*programDays) * 86400;
    // Either reason alone is enough. Example: a 10-day program is 864000 seconds, so a run counts
    // as short only below 860400 seconds.
    if (!told && !short_)
        return {};
    QString text = QStringLiteral("Programm abgebrochen nach ") + durationText(figures.durationSeconds);
    // "Tagen" here, because "von" takes the dative.
    if (programDays && *programDays > 0)
        text += QStringLiteral(" von %1 %2").arg(*programDays).arg(*programDays == 1 ? QStringLiteral("Tag") : QStringLiteral("Tagen"));
    return text;
}

QStringList dayNotes(const DayFigures &day, const platform::RegionalSettings &rs)
{
    QStringList notes;
    // Interruptions come first, then the messages, in the order they were listed.
    for (const Interruption &pause : day.interruptions)
        notes << QStringLiteral("Unterbrechung ") + periodText(pause.start, pause.end, rs);
    // A message without a valid time shows only its trimmed text.
    for (const MessageRow &m : day.messages)
        notes << (m.time.isValid() ? common::timeToText(m.time, rs) + QLatin1Char(' ') : QString()) + m.text.trimmed();
    return notes;
}

int dayNoteCount(const DayFigures &day)
{
    // All interruptions are listed, while messageCount also counts the messages left out, so the
    // difference is the unlisted messages.
    return int(day.interruptions.size()) + day.messageCount;
}

QString dayNotesText(const DayFigures &day, const platform::RegionalSettings &rs)
{
    QStringList notes = dayNotes(day, rs);
    const int more = dayNoteCount(day) - int(notes.size());
    if (more > 0)
        notes << moreText(more);
    return notes.join(dayNoteSeparator);
}

QString dayHoursInBandText(const DayFigures &day, const platform::RegionalSettings &rs)
{
    // Without boiler temperatures the cell stays empty rather than showing zero hours.
    return day.boiler ? hoursText(day.secondsInBand, rs) : QString();
}

QString boilerRangeText(const std::optional<BoilerStats> &boiler, const platform::RegionalSettings &rs)
{
    if (!boiler)
        return {};
    return QStringLiteral("min %1 °C, Mittel %2 °C, max %3 °C").arg(boiler->min).arg(meanText(boiler->mean, rs)).arg(boiler->max);
}

QList<FigureLine> temperatureLines(const LogFigures &figures, const platform::RegionalSettings &rs)
{
    // "°C" is added only to a set range that has text.
    const QString set = setRangeText(figures.setMin, figures.setMax);
    const std::optional<double> share = figures.bandShare();
    // The band line gives the share with both durations; a sparse log adds notRecordedText, since
    // readings far apart say nothing of the time between them.
    return {
        {QStringLiteral("Solltemperatur"), set.isEmpty() ? set : set + QStringLiteral(" °C")},
        {QStringLiteral("Kesseltemperatur"), boilerRangeText(figures.boiler, rs)},
        {QStringLiteral("Kessel im Band ±%1 °C").arg(bandDegrees),
         share ? QStringLiteral("%1 der erfassten Zeit (%2 von %3)")
                         .arg(percentText(*share, rs), durationText(figures.secondsInBand), durationText(figures.sampledSeconds))
                     + (figures.usualInterval > sparseIntervalSeconds ? QStringLiteral("; ") + notRecordedText : QString())
               : QString()},
        {QStringLiteral("Längste Zeit außerhalb"), longestOutsideText(figures, rs)},
        {rampsLabel, rampsSumText(figures)},
    };
}

QList<FigureLine> summaryLines(const LogFigures &f, const std::optional<int> &programDays,
                               const platform::RegionalSettings &rs)
{
    const bool timed = f.start.isValid();
    // For a log without times the start, end, duration and program lines stay empty, while the
    // line and message counts are still given.
    QList<FigureLine> lines{
        {QStringLiteral("Start"), dateTimeText(f.start, rs)},
        {QStringLiteral("Ende"), dateTimeText(f.end, rs)},
        {QStringLiteral("Dauer"), timed ? durationText(f.durationSeconds) : QString()},
        {QStringLiteral("Programm und Lauf"), timed ? programAndRunText(programDays, f) : QString()},
        {QStringLiteral("Letzte Meldung"), f.lastMessage},
        {QStringLiteral("Zeilen"), QString::number(f.lineCount)},
        {QStringLiteral("Übliches Intervall"), usualIntervalText(f)},
        {QStringLiteral("Unterbrechungen"), interruptionsSumText(f)},
        {QStringLiteral("Meldungen mit Start und Ende"), QString::number(f.messageCount)},
        {QStringLiteral("Meldungen während des Laufs"), QString::number(f.runMessageCount)},
    };
    // The temperature lines always come last.
    lines += temperatureLines(f, rs);
    return lines;
}

QString moreText(int count)
{
    return moreTextPattern.arg(count);
}

} // namespace core::analysis
