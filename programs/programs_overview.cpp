// The overview: a list of every program with its findings; choosing one closes the list.
#include "programs/programs_overview.h"

#include "programs/program_table.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace programs {

ProgramsOverview::ProgramsOverview(const QList<core::programs::ProgramValues> &programs, const QList<bool> &locked, int current,
                                   QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgramsOverview"));
    setWindowTitle(QStringLiteral("Übersicht der Programme"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(860, 420);

    table = new ProgramTable({QStringLiteral("Gesperrt")}, this);
    // Rows follow the order of programs; locked is read with value(), so a program past the end of
    // locked gets an empty mark, not "ja".
    for (int row = 0; row < programs.size(); ++row)
        table->addProgram(programs.at(row), {locked.value(row) ? QStringLiteral("ja") : QString()});
    // A current of -1 or beyond the last row selects nothing.
    if (current >= 0 && current < table->rowCount())
        table->selectRow(current);

    auto *buttons = new QDialogButtonBox(this);
    showButton = buttons->addButton(QStringLiteral("Anzeigen"), QDialogButtonBox::AcceptRole);
    closeButton = buttons->addButton(QStringLiteral("Schließen"), QDialogButtonBox::RejectRole);
    // With no programs there is nothing to show, so only Schließen can end the dialog.
    showButton->setEnabled(table->rowCount() > 0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addWidget(buttons);

    connect(showButton, &QPushButton::clicked, this, &ProgramsOverview::choose);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(table, &QTableWidget::cellDoubleClicked, this, &ProgramsOverview::choose);
}

void ProgramsOverview::choose()
{
    // With no current row this stays -1 and the dialog stays open, so chosenRow() is -1 after a
    // rejection.
    m_chosen = table->currentRow();
    if (m_chosen >= 0)
        accept();
}

} // namespace programs
