// The "Richtwerte" page of the settings: the company's reference values for the screed, the ramp limit and the hand-over sentence.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core::data {
class TDM;
} // namespace core::data

class TReferenceValuesDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReferenceValuesDialog(core::data::TDM &dm, QWidget *parent = nullptr);

    QLineEdit *CementWaitDays;
    QLineEdit *SulphateWaitDays;
    QLineEdit *CementCm;
    QLineEdit *SulphateCm;
    QLineEdit *RampLimitHours;
    QPlainTextEdit *Handover;
    QPushButton *SaveButton;     // "Speichern": checks and stores, then closes
    QPushButton *CancelButton;   // "Abbrechen": closes, storing nothing

private:
    void save();

    core::data::TDM &m_dm;
};
