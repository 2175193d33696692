// The dialog "Geräte": one row per unit with its runs, days in use, run hours and messages; choosing one shows its logs.
#pragma once

#include "core/logs/unit_overview.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace core::data {
class TDM;
} // namespace core::data

class UnitsDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnitsDialog(core::data::TDM &dm, QWidget *parent = nullptr);

    // The serial number chosen; empty until a unit is chosen.
    const QString &chosenSerial() const { return m_chosen; }

    QTableWidget *Grid;
    QLabel *NoteLabel;
    QPushButton *ShowButton;
    QPushButton *BackButton;

private:
    void fill(const QList<core::logs::UnitRow> &units);
    void choose();

    core::data::TDM &m_dm;
    QString m_chosen;
};
