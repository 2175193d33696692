// The stick's programs, each marked new, same or differing against the stored ones; a same one cannot be picked.
#include "programs/device_programs_dialog.h"

#include "core/programs/program_import.h"
#include "programs/program_table.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace programs {

// m_read keeps the stick's list so that picked() can map table rows back to programs; this works
// because rows are added below in the same order, one per program.
DevicePrograms::DevicePrograms(const QList<core::programs::ProgramValues> &read, const QList<core::programs::ProgramValues> &stored,
                               QWidget *parent)
    : QDialog(parent)
    , m_read(read)
{
    setObjectName(QStringLiteral("DevicePrograms"));
    setWindowTitle(QStringLiteral("Programme auf dem Gerät"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(860, 420);

    auto *hint = new QLabel(QStringLiteral("Angehakte Programme werden als neue, nicht gesperrte Programme übernommen. "
                                           "Gleiche Programme sind schon gespeichert."),
                            this);
    hint->setWordWrap(true);
    table = new ProgramTable({QStringLiteral("Stand")}, this);
    for (const core::programs::ProgramValues &program : read) {
        // The match text fills the one extra column, "Stand", that the table was given above.
        const core::programs::StoredMatch match = core::programs::matchStored(program, stored);
        QTableWidgetItem *name = table->addProgram(program, {core::programs::storedMatchText(match)});
        // A Same program loses the checkable and enabled flags on every cell, so the whole row is
        // greyed, not only its name.
        if (match == core::programs::StoredMatch::Same) {
            // Stored already: shown greyed, and it cannot be picked.
            for (int column = 0; column < table->columnCount(); ++column) {
                QTableWidgetItem *cell = table->item(name->row(), column);
                cell->setFlags(cell->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
            }
            // Skipping the rest leaves the name cell without ItemIsUserCheckable, which is the
            // flag picked() tests to leave such a row out.
            continue;
        }
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        // Setting an explicit check state is what makes the check box appear; a checkable item
        // with no state shows none.
        name->setCheckState(Qt::Unchecked);
    }

    auto *buttons = new QDialogButtonBox(this);
    takeButton = buttons->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
    cancelButton = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(table);
    layout->addWidget(buttons);

    // The buttons are wired one by one, because the button box's own accepted and rejected signals
    // are left unconnected.
    connect(takeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QList<core::programs::ProgramValues> DevicePrograms::picked() const
{
    QList<core::programs::ProgramValues> chosen;
    // Row n is m_read's entry n: rows were appended in the stick's order and the table does not
    // sort them.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *name = table->item(row, ProgramTable::kNameColumn);
        // A Same row fails the flag test, so it is never picked even though its check state reads
        // as not checked anyway.
        if ((name->flags() & Qt::ItemIsUserCheckable) && name->checkState() == Qt::Checked)
            chosen.append(m_read.at(row));
    }
    return chosen;
}

} // namespace programs
