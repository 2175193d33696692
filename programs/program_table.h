// A read-only list of heat-up programs with the columns every such list shows: name, days, values, findings.
#pragma once

#include "core/programs/program_values.h"

#include <QStringList>
#include <QTableWidget>

namespace programs {

// Columns: "Name", "Tage", "Werte", the extra ones, "Befunde". One row per program.
class ProgramTable : public QTableWidget {
    Q_OBJECT
public:
    ProgramTable(const QStringList &extraHeaders, QWidget *parent = nullptr);

    // Returns the row's name cell, where a caller may put a check box.
    QTableWidgetItem *addProgram(const core::programs::ProgramValues &program, const QStringList &extraCells = {});

    static constexpr int kNameColumn = 0;
    static constexpr int kFirstExtraColumn = 3;
    int findingsColumn() const { return columnCount() - 1; }
};

} // namespace programs
