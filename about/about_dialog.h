// The about box Tfrm_about: program title, module version and the maker's identity.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class Tfrm_about : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_about(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label7;   // program title
    QLabel *Label8;   // module version
    QLabel *Label1;   // company name
    QLabel *Label2;   // street
    QLabel *Label3;   // country code, postcode, town
    QLabel *Label4;   // phone
    QLabel *Label5;   // fax
    QLabel *Label6;   // e-mail
    QPushButton *Button1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Button1Click();
};
