// The company settings editor Tfrm_setting: the values of the Settings rows, one panel each.
#pragma once

#include <QDialog>

class QPushButton;

namespace core {
class TDM;
}
namespace widgets {
class DBCtrlGrid;
}

class Tfrm_setting : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_setting(core::TDM &dm, QWidget *parent = nullptr);

    widgets::DBCtrlGrid *DBCtrlGrid1;
    QPushButton *Button1;
    QPushButton *ReferenceButton;   // "Richtwerte …": the page of the reference values

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Button1Click();
    void ReferenceButtonClick();

    core::TDM &m_dm;
};
