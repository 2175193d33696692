// The programs found on a unit's stick beside the stored ones, for the user to pick those to take in.
#pragma once

#include "core/programs/program_values.h"

#include <QDialog>
#include <QList>

class QPushButton;

namespace programs {

class ProgramTable;

class DevicePrograms : public QDialog {
    Q_OBJECT
public:
    // read: the stick's programs; stored: the database's.
    DevicePrograms(const QList<core::programs::ProgramValues> &read, const QList<core::programs::ProgramValues> &stored,
                   QWidget *parent = nullptr);

    // The checked programs, in the stick's order.
    QList<core::programs::ProgramValues> picked() const;

    ProgramTable *table;
    QPushButton *takeButton;     // Übernehmen
    QPushButton *cancelButton;   // Abbrechen

private:
    QList<core::programs::ProgramValues> m_read;
};

} // namespace programs
