// The import dialog Tfrm_logImport: asks for the folder, runs the import and lists each step.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QListWidget;
class QPushButton;
class QTimer;

namespace core::data {
class TDM;
} // namespace core::data

class Tfrm_logImport : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_logImport(core::data::TDM &dm, QWidget *parent = nullptr);

    QListWidget *ListBox1;
    QPushButton *Button1;   // "Zurück"
    QTimer *Timer1;

    // The folder question: the chosen folder's path, or nothing when the user
    // cancels. The system's folder picker unless a test puts its own here.
    std::function<std::optional<QString>(QWidget *parent)> pickFolder;

    // The import folder: empty at start, lives for the whole program run.
    static QString importFolder;

    void StartImport();
    void settlePendingLog();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void Timer1Timer();
    void Button1Click();
    void addMessage(const QString &text);

    core::data::TDM &m_dm;
    bool m_running = false;
    bool m_closeRequested = false;
};

// The system's folder picker (folders only, no title, no start folder).
std::optional<QString> systemFolderPicker(QWidget *parent);
