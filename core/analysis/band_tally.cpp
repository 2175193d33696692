// A stretch outside the band runs while the time belongs to samples outside it; one of minDeviationSeconds is a deviation.
#include "core/analysis/band_tally.h"

namespace core::analysis {

namespace {

// Where a boiler temperature stands against the band around the set
// temperature: -1 below, 0 within, 1 above. Wide arithmetic, so values at
// the ends of the integer range compare correctly.
int againstBand(int boilerTemp, int setTemp)
{
    const qint64 difference = qint64(boilerTemp) - qint64(setTemp);
    if (difference < -bandDegrees)
        return -1;
    return difference > bandDegrees ? 1 : 0;
}

} // namespace

qint64 BandTally::add(qint64 at, qint64 seconds, const std::optional<Sample> &current)
{
    if (!current)
        return 0;
    if (!current->boilerTemp) {
        closeStretch();
        return 0;
    }
    const int boilerTemp = *current->boilerTemp;
    const int side = againstBand(boilerTemp, current->setTemp);
    m_sampled += seconds;
    if (side == 0) {
        m_inBand += seconds;
        closeStretch();
        return seconds;
    }
    if (seconds > 0 || m_stretch) {
        if (!m_stretch)
            m_stretch = OutsideStretch{timeOf(at), 0, boilerTemp, boilerTemp, false, false};
        m_stretch->seconds += seconds;
        m_stretch->boilerMin = std::min(m_stretch->boilerMin, boilerTemp);
        m_stretch->boilerMax = std::max(m_stretch->boilerMax, boilerTemp);
        (side < 0 ? m_stretch->below : m_stretch->above) = true;
    }
    return 0;
}

void BandTally::interrupt()
{
    closeStretch();
}

void BandTally::closeStretch()
{
    if (!m_stretch)
        return;
    if (!m_longest || m_stretch->seconds > m_longest->seconds)
        m_longest = m_stretch;
    if (m_stretch->seconds >= minDeviationSeconds)
        addListed(m_deviations, *m_stretch, listedPeriods);
    m_stretch.reset();
}

void BandTally::finish(LogFigures &figures)
{
    closeStretch();
    figures.sampledSeconds = m_sampled;
    figures.secondsInBand = m_inBand;
    figures.longestOutside = m_longest;
    figures.deviations = m_deviations;
}

} // namespace core::analysis
