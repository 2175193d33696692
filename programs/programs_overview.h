// The overview of all heat-up programs, from which the editor takes the program to show.
#pragma once

#include "core/programs/program_values.h"

#include <QDialog>
#include <QList>

class QPushButton;

namespace programs {

class ProgramTable;

class ProgramsOverview : public QDialog {
    Q_OBJECT
public:
    // locked: per program, whether it is locked; current: the row shown first.
    ProgramsOverview(const QList<core::programs::ProgramValues> &programs, const QList<bool> &locked, int current,
                     QWidget *parent = nullptr);

    // The row chosen with "Anzeigen" or a double click; -1 when none.
    int chosenRow() const { return m_chosen; }

    ProgramTable *table;
    QPushButton *showButton;    // Anzeigen
    QPushButton *closeButton;   // Schließen

private:
    void choose();

    int m_chosen = -1;
};

} // namespace programs
