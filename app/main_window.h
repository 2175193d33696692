// The main window TForm1: tool bar of nine actions, the search, three log lists under tabs, column proportions.
#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolBar;
class LogSearchBar;

namespace core::data {
class TDM;
} // namespace core::data
namespace widgets {
class DBGrid;
}

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Binds the lists to the data module's dsHeader; start-up calls it right
    // after the data module exists.
    void setDataModule(core::data::TDM *dm);
    core::data::TDM *dataModule() const { return m_dm; }

    // What FormShow runs before the database is opened (the update check).
    void setUpdateCheck(std::function<void()> check) { m_updateCheck = std::move(check); }
    // The database FormShow opens (a file's path or a server's address); unless
    // a test says otherwise, the server Datenbank.ini names or the program folder's TarvLogs.db.
    void setDatabasePath(const QString &path) { m_databasePath = path; }

    QToolBar *ActionToolBar1;
    QTabWidget *PageControl1;
    LogSearchBar *searchBar;
    widgets::DBGrid *DBGrid1;
    widgets::DBGrid *DBGrid2;
    widgets::DBGrid *DBGrid3;
    QStatusBar *StatusBar1;
    QAction *Action1;
    QAction *Action2;
    QAction *Action3;
    QAction *Action4;
    QAction *Action5;
    QAction *Action6;
    QAction *Action7;
    QAction *Action8;
    QAction *Action9;   // "Geräte": the units and their runs

    // The percentages of the usable width that the five columns get.
    static const QList<int> columnShares;

    void FormShow();
    void FormResize();
    void PageControl1Change(int index);
    void Action1Execute();
    void Action2Execute();
    void Action3Execute();
    void Action4Execute();
    void Action5Execute();
    void Action6Execute();
    void Action7Execute();
    void Action8Execute();
    void Action9Execute();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(const QString &caption, const QString &hint, const QString &category, const QString &icon,
                        void (TForm1::*handler)());
    void addToolButton(QAction *action, const QString &buttonCaption);
    // The current tab's condition with the search's; keepCurrent: the current
    // log stays current when it still matches.
    void applyFilter(bool keepCurrent);
    // The lists follow what other programs changed, keeping the current log
    // (or, when it is gone, the place it had); while a dialog is open or a
    // change is being typed they wait, and follow once the user is back.
    void showOtherProgramsChanges();
    bool m_othersChanged = false;
    bool m_followRetry = false;   // a later try is set

    core::data::TDM *m_dm = nullptr;
    std::function<void()> m_updateCheck;
    QString m_databasePath;
    QLabel *m_databaseLabel = nullptr;
    // The notice the status line shows, whole; it is cut anew to the room the line has.
    QString m_notice;
    void showNotice();
    bool m_shown = false;
};
