// How the boiler followed the set temperature: time sampled, time in the band, stretches outside it and the deviations among them.
#pragma once

#include "core/analysis/tally_parts.h"

namespace core::analysis {

class BandTally {
public:
    explicit BandTally(const FigureRules &rules) : m_rules(rules) {}
    // The time a row counts, with the sample it belongs to (none before the
    // first sample and after an interruption); the seconds of it in the band.
    qint64 add(qint64 at, qint64 seconds, const std::optional<Sample> &current);
    // A sample changed the set temperature (or began the run): when the boiler
    // is outside the new band, its way into it is a ramp, not a deviation.
    void startStep(qint64 at, const Sample &sample);
    // The unit recorded nothing for a while: a stretch outside the band ends;
    // a ramp goes on with the next sample.
    void interrupt();
    void finish(LogFigures &figures);

private:
    struct RampSum {
        Ramp ramp;
        int side = 0;           // -1 the boiler comes from below, 1 from above
        qint64 closest = 0;     // the least distance from the band so far
        int boilerMin = 0;
        int boilerMax = 0;
    };
    // Whether the row's time belongs to the ramp running: the boiler still
    // outside on the same side, and no further from the band than it was,
    // give or take the band's width, so that a degree of noise does not end it.
    bool addToRamp(qint64 seconds, int boilerTemp, int side, qint64 distance);
    void closeRamp(bool reached);
    void closeStretch();
    void listOutside(const OutsideStretch &stretch);

    FigureRules m_rules;
    qint64 m_sampled = 0;
    qint64 m_inBand = 0;
    std::optional<OutsideStretch> m_stretch;
    std::optional<RampSum> m_ramp;
    std::optional<int> m_lastSet;
    Listed<Ramp> m_ramps;
    std::optional<OutsideStretch> m_longest;
    Listed<OutsideStretch> m_deviations;
};

} // namespace core::analysis
