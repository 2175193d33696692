// Works the figures out in one pass over the rows placed in time, each figure in an accumulator of its own, so that a log of a million lines stays quick.
#include "core/analysis/log_figures.h"

#include "core/analysis/band_tally.h"
#include "core/analysis/day_tally.h"
#include "core/analysis/message_tally.h"
#include "core/analysis/step_tally.h"

#include <algorithm>

namespace core::analysis {

LogFigures logFigures(const common::LogLines &rows, const FigureRules &rules)
{
    LogFigures figures;
    const int n = int(rows.size());
    figures.lineCount = n;

    MessageTally messages(n);
    DayTally days;
    // The one pass over the lines reads each for its message and its place
    // in time; the pass over the timeline needs no line again.
    QList<TimedRow> placed;
    placed.reserve(n);
    for (int i = 0; i < n; ++i) {
        const common::LogLine row = rows.at(i);
        if (const auto timed = placedRow(row, i))
            placed.append(*timed);
        if (const auto message = messages.add(i, row))
            days.addMessage(*message);
    }
    messages.finish(figures);

    const Timeline timeline = logTimeline(std::move(placed));
    if (timeline.rows.isEmpty())
        return figures;
    figures.usualInterval = timeline.usualInterval;
    figures.interruptedSeconds = timeline.interruptedSeconds;
    for (const Interruption &pause : timeline.interruptions) {
        addListed(figures.interruptions, pause, listedPeriods);
        days.addInterruption(pause);
    }

    const auto [earliest, latest] = std::minmax_element(
        timeline.rows.cbegin(), timeline.rows.cend(), [](const TimedRow &a, const TimedRow &b) { return a.at < b.at; });
    figures.start = timeOf(earliest->at);
    figures.end = timeOf(latest->at);
    figures.durationSeconds = latest->at - earliest->at;

    StepTally steps;
    BandTally band(rules);
    std::optional<Sample> current;
    for (const TimedRow &timed : timeline.rows) {
        std::optional<Sample> sample;
        if (timed.hasSetTemp) {
            sample = Sample{timed.setTemp, timed.boiler()};
            if (steps.addSample(timed.at, *sample))
                band.startStep(timed.at, *sample);
            current = sample;
        }
        days.addRow(dateOf(timed.at), sample);
        steps.addTime(timed.span);
        if (const qint64 inBand = band.add(timed.at, timed.span, current); inBand > 0)
            days.addBandTime(timed.at, inBand);
        if (timed.interruptedAfter) {
            current.reset();
            band.interrupt();
        }
    }
    steps.finish(figures);
    band.finish(figures);
    days.finish(figures);
    return figures;
}

} // namespace core::analysis
