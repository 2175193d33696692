// The update dialog TFrm_nadogradnje: the update check at start, the offer and the download.
#pragma once

#include "core/update/http_client.h"
#include "core/update/package_handover.h"
#include "core/update/update_check.h"
#include "platform/module_version.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

class TFrm_nadogradnje : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_nadogradnje(QWidget *parent = nullptr);

    // The language: 103 ('g') German, 104 ('h') Croatian; 0 counts as 104.
    char16_t lng = 0;

    // Asks the update server for a build newer than this program's and, when
    // there is one, shows the dialog modally with its description. ostavi shows
    // it whatever the manifest's number. Failures end the check silently.
    // The dialog frees itself once it has been shown and closed.
    void provjeraverzije(const QString &aplikacija, bool ostavi);

    // The part of AUrl behind its last "/", or all of it.
    static QString ExtractUrlFileName(const QString &AUrl);

    void updateProgress(int pos);

    // Where the check looks and how long it waits, the version it compares and
    // the files the hand-over moves; the running program's by default.
    core::update::UpdateSettings settings;
    platform::ModuleVersion version = platform::moduleVersion();
    core::update::ProgramFiles programFiles = core::update::ProgramFiles::running();
    // How the program is asked to end after the hand-over; runs in the main message loop.
    std::function<void()> endProgram = &QCoreApplication::quit;

    QTextEdit *RichEdit1;
    QProgressBar *ProgressBar1;
    QLabel *Label1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void BitBtn1Click();
    void FormClose();
    void inetWorkBegin(qint64 expected);
    void inetWork(qint64 received);
    void useDefaultLanguage();

    core::update::HttpClient inet;
    QString packageAddress;
    bool downloading = false;
};

// The update dialog of the program run, created by start-up; empty once it has
// been shown and has freed itself.
extern QPointer<TFrm_nadogradnje> Frm_nadogradnje;
