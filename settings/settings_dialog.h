// The company settings editor Tfrm_setting: the values of the Settings rows, one panel each, and the company's logo.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace core::data {
class TDM;
} // namespace core::data
namespace widgets {
class DBCtrlGrid;
}

class Tfrm_setting : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_setting(core::data::TDM &dm, QWidget *parent = nullptr);

    widgets::DBCtrlGrid *DBCtrlGrid1;
    QPushButton *Button1;
    QPushButton *ReferenceButton;   // "Richtwerte …": the page of the reference values
    QPushButton *LogoChoose;
    QPushButton *LogoRemove;
    QLabel *LogoState;

    // Asks which picture becomes the logo; none when the user cancels. The
    // system's file dialog unless replaced (the tests answer in its place).
    std::function<std::optional<QString>(QWidget *parent)> askLogoFile;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void Button1Click();
    void ReferenceButtonClick();
    void makeLogoControls();
    void chooseLogo();
    void removeLogo();
    void showLogoState();

    core::data::TDM &m_dm;
};
