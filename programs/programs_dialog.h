// The heat-up program editor Tfrm_programs: one program at a time over the shared Programs table.
#pragma once

#include "core/programs/program_values.h"
#include "programs/program_file_prompt.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace core::data {
class TDM;
} // namespace core::data
namespace widgets {
class DBEdit;
}
namespace programs {
class ProgramChart;
}

class Tfrm_programs : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_programs(core::data::TDM &dm, QWidget *parent = nullptr);

    // Tests put their own answer in place of the folder picker.
    void setProgramFilePrompt(programs::ProgramFilePrompt prompt);

    // The lock rule: a program with status 1 keeps its days, sequence and end
    // temperature and cannot be deleted; its name stays editable.
    void CheckPolja();
    // Saves the current row when it has unsaved input. When its values look
    // wrong the user is asked first; false when the user keeps editing instead.
    bool CheckEdit();

    QLabel *Label2;
    widgets::DBEdit *DBEdit1;   // program_name
    QLabel *Label3;
    widgets::DBEdit *DBEdit2;   // days
    QLabel *Label4;
    widgets::DBEdit *DBEdit3;   // sequence
    QLabel *Label1;
    widgets::DBEdit *DBEdit4;   // end_temperature
    QToolButton *SpeedButton1;   // Vorheriges
    QToolButton *SpeedButton3;   // Löschen
    QToolButton *SpeedButton4;   // Export
    QToolButton *SpeedButton5;   // Neues Programm
    QToolButton *SpeedButton2;   // Nächstes
    QPushButton *Button1;        // Zurück
    programs::ProgramChart *Chart;   // the picture of the program shown
    QLabel *Label5;              // days and values of the picture
    QLabel *Label6;              // what looks wrong in the program shown, one finding a line
    QScrollArea *Notes;          // holds Label5 and Label6 below the picture
    QToolButton *SpeedButton6;   // Übersicht
    QToolButton *SpeedButton7;   // Vom Gerät lesen

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Button1Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void takeOverTyping();
    void refuseNonNumbers();
    // The question over the shown program's findings; empty when it has none.
    QString findingsQuestion() const;
    // Before the dialog closes: unsaved input is saved, or, when its values
    // look wrong, saved anyway, dropped or kept with the dialog open, as the
    // user answers. False: the dialog stays open.
    bool settleBeforeClosing();
    bool confirmExport();
    core::programs::ProgramValues shownProgram() const;
    void followTyping();
    void showHandledError(const QString &text);
    void followEmptyTable();

    core::data::TDM &DM;
    programs::ProgramFilePrompt m_programFilePrompt = programs::askProgramFile;
};
