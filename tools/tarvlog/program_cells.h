// How tarvlog prints a heat-up program: the same columns for the stored programs and a stick's.
#pragma once

#include "core/programs/program_values.h"

#include <QStringList>

namespace tarvlog {

// Name, days, number of values, then the extra cells, then the findings
// ("ok" when there are none, else their texts joined by " ").
QString programCells(const core::programs::ProgramValues &program, const QStringList &extra = {});

} // namespace tarvlog
