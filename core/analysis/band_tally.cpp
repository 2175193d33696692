// A stretch outside the band runs while the time belongs to samples outside it; one of minDeviationSeconds is a deviation.
#include "core/analysis/band_tally.h"

#include <cstdlib>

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

// Degrees between a boiler temperature and the nearer edge of the band.
qint64 distanceFromBand(int boilerTemp, int setTemp)
{
    return std::max<qint64>(0, std::abs(qint64(boilerTemp) - qint64(setTemp)) - bandDegrees);
}

} // namespace

// The previous set temperature is read before it is overwritten, so the ramp records the step it
// came from; on the run's first sample it is empty, which rampText shows as "auf …".
void BandTally::startStep(qint64 at, const Sample &sample)
{
    const std::optional<int> from = m_lastSet;
    m_lastSet = sample.setTemp;
    // A ramp still running when the next step begins is closed as not reached, and any new ramp
    // belongs to the new step.
    if (m_ramp)
        closeRamp(false);
    // Without a boiler temperature no ramp can begin, but m_lastSet still takes the new set
    // temperature, and an open stretch stays open.
    if (!sample.boilerTemp)
        return;
    const int side = againstBand(*sample.boilerTemp, sample.setTemp);
    // A boiler already in the new band starts nothing; add() will count the time as in band and
    // close an open stretch there.
    if (side == 0)
        return;
    // An open stretch is closed first, so the time from here on belongs to the ramp, not to the
    // stretch.
    closeStretch();
    // The ramp begins with zero seconds, which add() accumulates; closest, boilerMin and boilerMax
    // start from the boiler's value at the step.
    m_ramp = RampSum{Ramp{timeOf(at), from, sample.setTemp, 0, false}, side,
                     distanceFromBand(*sample.boilerTemp, sample.setTemp), *sample.boilerTemp, *sample.boilerTemp};
}

bool BandTally::addToRamp(qint64 seconds, int boilerTemp, int side, qint64 distance)
{
    // Reaching the band ends the ramp as reached; returning false lets add() count this row as
    // time in the band.
    if (side == 0) {
        closeRamp(true);
        return false;
    }
    // Crossing to the other side, or drifting away, ends the ramp as not reached and leaves the
    // row to the stretch logic. Example: with closest 5, a distance of closest + bandDegrees still
    // continues the ramp and one degree more ends it.
    if (side != m_ramp->side || distance > m_ramp->closest + bandDegrees) {
        closeRamp(false);
        return false;
    }
    m_ramp->ramp.seconds += seconds;
    m_ramp->closest = std::min(m_ramp->closest, distance);
    m_ramp->boilerMin = std::min(m_ramp->boilerMin, boilerTemp);
    m_ramp->boilerMax = std::max(m_ramp->boilerMax, boilerTemp);
    return true;
}

qint64 BandTally::add(qint64 at, qint64 seconds, const std::optional<Sample> &current)
{
    // Rows before the first sample or after an interruption count nowhere, not even as sampled
    // time.
    if (!current)
        return 0;
    // A sample without a boiler temperature ends an open stretch but leaves an open ramp running.
    if (!current->boilerTemp) {
        closeStretch();
        return 0;
    }
    const int boilerTemp = *current->boilerTemp;
    const int side = againstBand(boilerTemp, current->setTemp);
    // Every row with a boiler temperature is sampled, whether the ramp, the band or a stretch
    // takes its time.
    m_sampled += seconds;
    // The ramp takes precedence; time it absorbs is neither in band nor part of a stretch.
    if (m_ramp && addToRamp(seconds, boilerTemp, side, distanceFromBand(boilerTemp, current->setTemp)))
        return 0;
    if (side == 0) {
        m_inBand += seconds;
        closeStretch();
        return seconds;
    }
    // A zero-second row opens no stretch, but an open one still takes its boiler value and side.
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

void BandTally::closeRamp(bool reached)
{
    // Called only while a ramp is open.
    RampSum &sum = *m_ramp;
    sum.ramp.reached = reached;
    // Every ramp is listed, reached or not.
    addListed(m_ramps, sum.ramp, listedPeriods);
    // A ramp longer than the company's limit also counts as time outside, marked notReached, so it
    // can be the longest stretch or a deviation.
    if (sum.ramp.seconds > m_rules.rampLimitSeconds)
        listOutside(OutsideStretch{sum.ramp.start, sum.ramp.seconds, sum.boilerMin, sum.boilerMax, sum.side < 0,
                                   sum.side > 0, true});
    m_ramp.reset();
}

void BandTally::closeStretch()
{
    if (!m_stretch)
        return;
    listOutside(*m_stretch);
    m_stretch.reset();
}

void BandTally::listOutside(const OutsideStretch &stretch)
{
    // Strictly greater, so among equally long stretches the first one listed stays the longest.
    if (!m_longest || stretch.seconds > m_longest->seconds)
        m_longest = stretch;
    // Shorter stretches can still be the longest but are not deviations.
    if (stretch.seconds >= minDeviationSeconds)
        addListed(m_deviations, stretch, listedPeriods);
}

void BandTally::finish(LogFigures &figures)
{
    // Open periods are closed before the totals are copied out, so a ramp or stretch running at
    // the log's end is counted.
    if (m_ramp)
        closeRamp(false);
    closeStretch();
    figures.sampledSeconds = m_sampled;
    figures.secondsInBand = m_inBand;
    figures.longestOutside = m_longest;
    figures.deviations = m_deviations;
    figures.ramps = m_ramps;
}

} // namespace core::analysis
