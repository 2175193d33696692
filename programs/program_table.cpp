// The program list: one read-only row per program, its findings in the last column.
#include "programs/program_table.h"

#include "core/programs/program_checks.h"

#include <QHeaderView>

namespace programs {

ProgramTable::ProgramTable(const QStringList &extraHeaders, QWidget *parent) : QTableWidget(parent)
{
    // The extra headers go between "Werte" and "Befunde": with none, Befunde is column 3; with one
    // extra such as "Stand", that one is column 3 (kFirstExtraColumn) and Befunde column 4.
    const QStringList headers = QStringList{QStringLiteral("Name"), QStringLiteral("Tage"), QStringLiteral("Werte")}
                                + extraHeaders + QStringList{QStringLiteral("Befunde")};
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    // Cells only display; a check box a caller adds still toggles, since toggling is not editing.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    // The findings column is always the last one, so it takes up the remaining width.
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(kNameColumn, 220);
    // Days and values (columns 1 and 2) get 60 pixels, each extra column 90; the loop stops before
    // the findings column, which stretches.
    for (int column = 1; column < findingsColumn(); ++column)
        setColumnWidth(column, column < kFirstExtraColumn ? 60 : 90);
}

QTableWidgetItem *ProgramTable::addProgram(const core::programs::ProgramValues &program, const QStringList &extraCells)
{
    // Each program is appended at the end, so rows keep the order of the addProgram calls.
    const int row = rowCount();
    insertRow(row);
    const QList<core::programs::ProgramFinding> findings = core::programs::programFindings(program);
    // A missing day count shows an empty cell, and "Werte" counts every sequence item; the
    // findings go on one line, because word wrap is off, while the tooltip below keeps the full
    // text with its line breaks.
    const QStringList cells = QStringList{program.name, program.days ? QString::number(*program.days) : QString(),
                                          QString::number(core::programs::sequenceItems(program.sequence).size())}
                              + extraCells
                              + QStringList{findings.isEmpty() ? QStringLiteral("keine")
                                                               : core::programs::findingsText(findings).replace(QLatin1Char('\n'), QLatin1Char(' '))};
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells.at(column));
        // Only days and values are numbers and are right-aligned; name, extra and findings cells
        // keep the default alignment.
        if (column > kNameColumn && column < kFirstExtraColumn)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Only a row with findings gets the red text and the tooltip; "keine" keeps the normal
        // colour.
        if (column == findingsColumn() && !findings.isEmpty()) {
            item->setForeground(QColor(0xb0, 0x20, 0x10));
            item->setToolTip(core::programs::findingsText(findings));
        }
        setItem(row, column, item);
    }
    // The name cell is column 0, created first in the loop above, and is taken from the table
    // rather than from the loop's last item.
    return item(row, kNameColumn);
}

} // namespace programs
