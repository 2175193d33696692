// The samples of a run: the set range, the boiler's range and the steps of the set temperature.
#pragma once

#include "core/analysis/tally_parts.h"

namespace core::analysis {

class StepTally {
public:
    // A sample at its time; whether it starts a new step (the set temperature changed or none ran before).
    bool addSample(qint64 at, const Sample &sample);
    // Time a row counts, which belongs to the step running.
    void addTime(qint64 seconds);
    void finish(LogFigures &figures);

private:
    struct Step {
        qint64 start = 0;
        int setTemp = 0;
        qint64 seconds = 0;
        BoilerSum boiler;
    };
    void closeStep();

    SetRange m_set;
    BoilerSum m_boiler;
    std::optional<Step> m_step;
    Listed<SetStep> m_steps;
};

} // namespace core::analysis
