// How the boiler followed the set temperature: time sampled, time in the band, stretches outside it and the deviations among them.
#pragma once

#include "core/analysis/tally_parts.h"

namespace core::analysis {

class BandTally {
public:
    // The time a row counts, with the sample it belongs to (none before the
    // first sample and after an interruption); the seconds of it in the band.
    qint64 add(qint64 at, qint64 seconds, const std::optional<Sample> &current);
    // The unit recorded nothing for a while: a stretch outside the band ends.
    void interrupt();
    void finish(LogFigures &figures);

private:
    void closeStretch();

    qint64 m_sampled = 0;
    qint64 m_inBand = 0;
    std::optional<OutsideStretch> m_stretch;
    std::optional<OutsideStretch> m_longest;
    Listed<OutsideStretch> m_deviations;
};

} // namespace core::analysis
