// The main window: actions, log lists over dsHeader, tab filters and the column-width rule.
#include "app/main_window.h"

#include "app/log_search_bar.h"
#include "about/about_dialog.h"
#include "core/common/error.h"
#include "core/common/program_folder_files.h"
#include "core/common/proportional_widths.h"
#include "core/data/changed_elsewhere.h"
#include "core/data/data_module.h"
#include "core/db/database_location.h"
#include "core/db/server_address.h"
#include "core/schema/field_names.h"
#include "core/logs/log_identity.h"
#include "core/logs/log_rules.h"
#include "core/logs/log_search.h"
#include "details/details_dialog.h"
#include "import/log_import_dialog.h"
#include "platform/program_folder.h"
#include "platform/scroll_bar_metrics.h"
#include "programs/programs_dialog.h"
#include "protocol/create_report_dialog.h"
#include "settings/settings_dialog.h"
#include "units/units_dialog.h"
#include "widgets/db_grid.h"
#include "widgets/error_handler.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <utility>
#include <QToolButton>
#include <QVBoxLayout>

const QList<int> TForm1::columnShares{35, 10, 35, 10, 10};

namespace {

const QStringList listFields{core::schema::fields::site_name, core::schema::fields::boiler_serial, core::schema::fields::program_name,
                             core::schema::fields::start_date, core::schema::fields::end_date};

// Widths before the first change of the window's size.
const QList<int> initialWidths{350, 150, 350, 120, 120};

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    // The icons live in this static library; its resources need registering.
    Q_INIT_RESOURCE(icons);
    setWindowTitle(QStringLiteral("Aufzeichnung Heizung"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);

    Action1 = makeAction(QStringLiteral("Import"), QStringLiteral("Aufzeichnungen importieren"), QStringLiteral("Actionen"),
                         QStringLiteral("import"), &TForm1::Action1Execute);
    Action2 = makeAction(QStringLiteral("Details"), QStringLiteral("Details zur ausgewählten Aufzeichnung anzeigen"),
                         QStringLiteral("Actionen"), QStringLiteral("details"), &TForm1::Action2Execute);
    Action3 = makeAction(QStringLiteral("PDF-Protokoll"), QStringLiteral("PDF-Protokoll aus gewählter Aufzeichnung speichern"),
                         QStringLiteral("Actionen"), QStringLiteral("pdf"), &TForm1::Action3Execute);
    Action4 = makeAction(QStringLiteral("Aufheizprogramme"), QStringLiteral("Aufheizprogramme verwalten"),
                         QStringLiteral("Einstallung"), QStringLiteral("programs"), &TForm1::Action4Execute);
    Action5 = makeAction(QStringLiteral("Einstellungen"), QStringLiteral("Einstallung"), QStringLiteral("Einstallung"),
                         QStringLiteral("settings"), &TForm1::Action5Execute);
    Action6 = makeAction(QStringLiteral("Programm schließen"), QStringLiteral("Programm schließen"), QString(),
                         QStringLiteral("end"), &TForm1::Action6Execute);
    Action7 = makeAction(QStringLiteral("Über Software"), QStringLiteral("Über Software"), QString(),
                         QStringLiteral("about"), &TForm1::Action7Execute);
    Action8 = makeAction(QStringLiteral("Protokoll löschen"), QString(), QStringLiteral("Actionen"),
                         QStringLiteral("delete"), &TForm1::Action8Execute);
    Action9 = makeAction(QStringLiteral("Geräte"), QStringLiteral("Geräte mit ihren Einsätzen anzeigen"), QStringLiteral("Actionen"),
                         QStringLiteral("units"), &TForm1::Action9Execute);

    ActionToolBar1 = new QToolBar(this);
    ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
    ActionToolBar1->setMovable(false);
    ActionToolBar1->setFloatable(false);
    ActionToolBar1->setFixedHeight(42);
    ActionToolBar1->setIconSize(QSize(32, 32));
    ActionToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    ActionToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { spacing: 0px; padding: 0px; }"
        "QToolButton { font-family: Tahoma; font-size: 11px; color: black; padding: 1px 6px; }"
        "QToolButton:disabled { color: rgb(109, 109, 109); }"));
    addToolBar(Qt::TopToolBarArea, ActionToolBar1);
    addToolButton(Action1, QStringLiteral("&Import"));
    addToolButton(Action2, QStringLiteral("De&tails"));
    addToolButton(Action3, QStringLiteral("P&DF-Protokoll"));
    ActionToolBar1->addSeparator();
    addToolButton(Action8, QStringLiteral("P&rotokoll löschen"));
    ActionToolBar1->addSeparator();
    addToolButton(Action4, QStringLiteral("&Aufheizprogramme"));
    addToolButton(Action9, QStringLiteral("&Geräte"));
    ActionToolBar1->addSeparator();
    addToolButton(Action5, QStringLiteral("&Einstellungen"));
    addToolButton(Action7, QStringLiteral("I&nfo"));
    ActionToolBar1->addSeparator();
    addToolButton(Action6, QStringLiteral("&Programm schließen"));

    PageControl1 = new QTabWidget(this);
    DBGrid1 = new widgets::DBGrid;
    DBGrid2 = new widgets::DBGrid;
    DBGrid3 = new widgets::DBGrid;
    PageControl1->addTab(DBGrid1, QStringLiteral("Alle Aufzeichnungen"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Neue Aufzeichnungen"));
    PageControl1->addTab(DBGrid3, QStringLiteral("Protokolle"));
    for (widgets::DBGrid *grid : {DBGrid1, DBGrid2, DBGrid3}) {
        grid->installEventFilter(this);
        QFont title = grid->horizontalHeader()->font();
        title.setPixelSize(13);
        grid->horizontalHeader()->setFont(title);
    }
    // The search narrows whichever tab is shown; the tabs stay below it as they were.
    searchBar = new LogSearchBar(this);
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(searchBar);
    column->addWidget(PageControl1, 1);
    setCentralWidget(central);
    connect(searchBar, &LogSearchBar::searchChanged, this, [this] { widgets::guarded([&] { applyFilter(true); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) { widgets::guarded([&] { PageControl1Change(index); }); });
    connect(DBGrid1, &widgets::DBGrid::gridDoubleClicked, Action2, &QAction::trigger);
    connect(DBGrid2, &widgets::DBGrid::gridDoubleClicked, Action2, &QAction::trigger);
    connect(DBGrid3, &widgets::DBGrid::gridDoubleClicked, Action3, &QAction::trigger);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    setStatusBar(StatusBar1);
    // Which database the lists show: the local file or a server's, for every office PC alike.
    m_databaseLabel = new QLabel(StatusBar1);
    m_databaseLabel->setObjectName(QStringLiteral("databaseLabel"));
    StatusBar1->addPermanentWidget(m_databaseLabel);
    StatusBar1->installEventFilter(this);
    // 19 pixels high, or more where the font's line needs it (Tahoma on
    // Windows does): the bar keeps 3 pixels above its widgets and 2 below.
    StatusBar1->setFixedHeight(std::max(19, m_databaseLabel->sizeHint().height() + 5));

    // The client area holds the tool bar and the status bar; the window is
    // centred for when it is not maximised.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(1243, 598),
                                    QGuiApplication::primaryScreen()->availableGeometry()));
}

TForm1::~TForm1() = default;

QAction *TForm1::makeAction(const QString &caption, const QString &hint, const QString &category, const QString &icon,
                            void (TForm1::*handler)())
{
    auto *action = new QAction(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)), caption, this);
    action->setToolTip(hint);
    // QAction answers its caption for an empty tool tip; the hint as given is kept apart.
    action->setProperty("hint", hint);
    action->setStatusTip(QString());
    action->setProperty("category", category);
    connect(action, &QAction::triggered, this, [this, handler] { widgets::guarded([&] { (this->*handler)(); }); });
    return action;
}

void TForm1::addToolButton(QAction *action, const QString &buttonCaption)
{
    auto *button = new QToolButton(ActionToolBar1);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The button's own caption with its underlined letter ("&" would be
    // dropped from an action's caption on a tool button), and the action's
    // hint as its tool tip, none when the action has none. A change of the
    // action would give the button the action's texts again.
    const auto ownTexts = [button, action, buttonCaption] {
        button->setText(buttonCaption);
        button->setToolTip(action->property("hint").toString());
    };
    ownTexts();
    connect(action, &QAction::changed, button, ownTexts);
    ActionToolBar1->addWidget(button);
}

void TForm1::setDataModule(core::data::TDM *dm)
{
    m_dm = dm;
    // What the data module tells while the work goes on (a journal set aside
    // at the start, a failed backup, damage found after the start) stands in
    // the status line and is shown in a box.
    m_dm->setNoticeHandler([this](const QString &text) {
        m_notice = text.simplified();
        showNotice();
        widgets::showWarning(text);
    });
    for (widgets::DBGrid *grid : {DBGrid1, DBGrid2, DBGrid3}) {
        grid->setDataSource(&dm->dsHeader, listFields);
        grid->setColumnWidths(initialWidths);
    }
    connect(m_dm, &core::data::TDM::changedByOtherPrograms, this, [this] {
        m_othersChanged = true;
        showOtherProgramsChanges();
    });
}

bool TForm1::event(QEvent *event)
{
    // A file tells of other programs' changes only when asked: when the user
    // turns to the window (also back from one of its dialogs).
    if (event->type() == QEvent::WindowActivate && m_dm) {
        m_dm->checkOtherPrograms();
        showOtherProgramsChanges();
    }
    return QMainWindow::event(event);
}

void TForm1::showOtherProgramsChanges()
{
    if (!m_othersChanged || !m_dm || !m_dm->dbHeader.isActive())
        return;
    // A dialog works on the current log, and a refresh would store a change
    // still being typed: the lists wait and look again.
    if (QApplication::activeModalWidget() || m_dm->dbHeader.isEditing() || m_dm->con.inTransaction()) {
        if (!std::exchange(m_followRetry, true)) {
            QTimer::singleShot(500, this, [this] {
                m_followRetry = false;
                showOtherProgramsChanges();
            });
        }
        return;
    }
    m_othersChanged = false;
    try {
        m_dm->dbHeader.refreshRows();
    } catch (const std::exception &e) {
        // Nothing the user did failed: the line says why the lists stay as they were.
        m_notice = QStringLiteral("Die Liste zeigt nicht, was andere Programme inzwischen geändert haben: ") + core::common::errorText(e);
        showNotice();
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (m_updateCheck)
        m_updateCheck();
    QString location;
    try {
        const QString path = m_databasePath.isEmpty() ? core::db::defaultDatabase(platform::programFolder()) : m_databasePath;
        location = core::db::locationForDisplay(path);
        QString label = QStringLiteral("Datenbank: %1").arg(location);
        if (const QString mode = core::db::uncheckedSslMode(path); !mode.isEmpty())
            label += QStringLiteral(" (Verbindung nicht geprüft: sslmode=%1)").arg(mode);
        m_databaseLabel->setText(label);
        m_dm->openDatabase(path);
        m_dm->followOtherPrograms();
    } catch (const std::exception &e) {
        // The status line must not name as in use a database the program could not reach.
        m_databaseLabel->setText(location.isEmpty() ? QStringLiteral("Nicht verbunden")
                                                    : QStringLiteral("Nicht verbunden – versucht: %1").arg(location));
        widgets::showErrorBox(QStringLiteral("Can't open database.\r") + core::common::errorText(e));
    }
}

// The status line paints its message across its whole width: cut to the room
// left of the database's name (the whole text stands in the box shown with it).
void TForm1::showNotice()
{
    const int room = StatusBar1->width() - m_databaseLabel->sizeHint().width() - 3 * StatusBar1->fontMetrics().averageCharWidth();
    StatusBar1->showMessage(StatusBar1->fontMetrics().elidedText(m_notice, Qt::ElideRight, qMax(room, 0)));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == StatusBar1 && !m_notice.isEmpty() && !StatusBar1->currentMessage().isEmpty())
        showNotice();
    // The lists take their new size after the window's own resize event, so
    // the rule runs when the visible list has been laid out anew.
    if (event->type() == QEvent::Resize && watched == PageControl1->currentWidget())
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormResize()
{
    // All three lists fill equal tabs; a hidden tab's list is laid out only
    // when it is shown, so the visible one is measured.
    auto *grid = static_cast<widgets::DBGrid *>(PageControl1->currentWidget());
    const QList<int> widths = core::common::proportionalWidths(
        core::common::usableWidth(grid->outerWidth(), platform::verticalScrollBarLineButton(grid)), columnShares);
    for (widgets::DBGrid *g : {DBGrid1, DBGrid2, DBGrid3})
        g->setColumnWidths(widths);
}

void TForm1::PageControl1Change(int index)
{
    if (index < 0 || index >= 3 || !m_dm)
        return;
    applyFilter(false);
}

void TForm1::applyFilter(bool keepCurrent)
{
    using core::logs::Tab;
    static const QList<Tab> tabs{Tab::All, Tab::New, Tab::Protocols};
    const int index = PageControl1->currentIndex();
    if (index < 0 || index >= tabs.size() || !m_dm || !searchBar->isComplete())
        return;
    const core::logs::LogFilter filter = core::logs::logFilter(tabs.at(index), searchBar->search(), m_dm->con.dialect());
    m_dm->dbHeader.setFilterSQL(filter.condition, filter.values, keepCurrent);
}

void TForm1::Action1Execute()
{
    auto *dialog = new Tfrm_logImport(*m_dm, this);
    dialog->exec();
}

void TForm1::Action2Execute()
{
    auto *dialog = new Tfrm_displayLog(*m_dm, this);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    dialog->setFixedWidth(screen.width() - 100);
    dialog->setFixedHeight(screen.height() - 100);
    dialog->exec();
}

void TForm1::Action3Execute()
{
    auto *dialog = new Tfrm_createreport(*m_dm, this);
    m_dm->dbHeader.edit();
    dialog->exec();
}

void TForm1::Action4Execute()
{
    auto *dialog = new Tfrm_programs(*m_dm, this);
    dialog->exec();
}

void TForm1::Action5Execute()
{
    auto *dialog = new Tfrm_setting(*m_dm, this);
    dialog->exec();
}

void TForm1::Action6Execute()
{
    QCoreApplication::quit();
}

void TForm1::Action7Execute()
{
    auto *dialog = new Tfrm_about(this);
    dialog->exec();
}

void TForm1::Action8Execute()
{
    // Nothing to delete without an open database: one message, not a question before it.
    if (!m_dm->dbHeader.isActive())
        throw core::common::Error(QStringLiteral("Die Datenbank ist nicht geöffnet: es gibt kein Protokoll zu löschen."));
    // The question names the log, so that a list that moved under the user is seen before anything is deleted.
    QString question = QStringLiteral("Protokoll wird gelöscht, bitte bestätigen.");
    if (m_dm->dbHeader.currentIndex() >= 0)
        question += QStringLiteral("\n\nAufzeichnung ") + core::logs::logIdentity(m_dm->dbHeader);
    if (!widgets::askYesNo(this, question))
        return;
    const QString log = core::logs::logIdentity(m_dm->dbHeader);
    try {
        // Without a current log the data layer's own message says why nothing was deleted.
        m_dm->deleteCurrentLog(m_dm->dbHeader.currentIndex() >= 0 ? log : QString());
    } catch (const core::data::ChangedElsewhere &refused) {
        throw core::common::Error((refused.found() == core::data::ChangedElsewhere::Found::Gone
                               ? QStringLiteral("Die Aufzeichnung %1 wurde inzwischen an anderer Stelle gelöscht.")
                               : QStringLiteral("Die Aufzeichnung %1 wurde inzwischen an anderer Stelle geändert und deshalb nicht "
                                                "gelöscht."))
                              .arg(log)
                          + QStringLiteral(" Die Liste zeigt jetzt, was die Datenbank enthält."));
    }
}

void TForm1::Action9Execute()
{
    // Asked for its choice after it closed: kept until then, unlike the
    // dialogs that free themselves on closing.
    UnitsDialog dialog(*m_dm, this);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The unit's logs under every status: its whole history.
    const QString serial = dialog.chosenSerial();
    PageControl1->setCurrentIndex(0);
    searchBar->searchEdit->clear();
    searchBar->fromEdit->clear();
    searchBar->toEdit->clear();
    searchBar->setSerial(serial);
}
