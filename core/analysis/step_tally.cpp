// A step runs over consecutive samples with the same set temperature and takes the time of the rows between them.
#include "core/analysis/step_tally.h"

namespace core::analysis {

bool StepTally::addSample(qint64 at, const Sample &sample)
{
    m_set.add(sample.setTemp);
    const bool started = !m_step || m_step->setTemp != sample.setTemp;
    if (started) {
        closeStep();
        m_step = Step{at, sample.setTemp, 0, {}};
    }
    if (sample.boilerTemp) {
        m_boiler.add(*sample.boilerTemp);
        m_step->boiler.add(*sample.boilerTemp);
    }
    return started;
}

void StepTally::addTime(qint64 seconds)
{
    if (m_step)
        m_step->seconds += seconds;
}

void StepTally::closeStep()
{
    if (m_step)
        addListed(m_steps, SetStep{timeOf(m_step->start), m_step->seconds, m_step->setTemp, m_step->boiler.stats()},
                  listedSteps);
    m_step.reset();
}

void StepTally::finish(LogFigures &figures)
{
    closeStep();
    figures.setMin = m_set.min;
    figures.setMax = m_set.max;
    figures.boiler = m_boiler.stats();
    figures.steps = m_steps;
}

} // namespace core::analysis
