// One tab-separated line per program, its findings last.
#include "tools/tarvlog/program_cells.h"

#include "core/programs/program_checks.h"

namespace tarvlog {

QString programCells(const core::programs::ProgramValues &program, const QStringList &extra)
{
    QStringList findings;
    for (const core::programs::ProgramFinding &finding : core::programs::programFindings(program))
        findings << finding.text;
    // The days cell is empty when program.days holds no value, and the third cell counts the items
    // that sequenceItems finds in the sequence. The extra cells sit between that count and the
    // findings, e.g. name "A", 3 days, 5 items, no extra and no findings give "A\t3\t5\tok".
    const QStringList cells = QStringList{program.name, program.days ? QString::number(*program.days) : QString(),
                                          QString::number(core::programs::sequenceItems(program.sequence).size())}
                              + extra + QStringList{findings.isEmpty() ? QStringLiteral("ok") : findings.join(QLatin1Char(' '))};
    return cells.join(QLatin1Char('\t'));
}

} // namespace tarvlog
