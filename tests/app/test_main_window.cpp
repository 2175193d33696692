// The main window driven as a user would: tabs, double-clicks, deleting, column widths, start-up errors.
#include "app/application.h"
#include "app/main_window.h"
#include "core/common/proportional_widths.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "core/import/log_file_reader.h"
#include "core/schema/field_names.h"
#include "platform/scroll_bar_metrics.h"
#include "platform/ui_fonts.h"
#include "tests/support/grid_keys.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_main.h"
#include "tests/support/test_support.h"
#include "widgets/db_grid.h"

#include <QDir>
#include <QAction>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QPointer>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using testsupport::querySingle;

namespace {

} // namespace

class TestMainWindow : public testsupport::GuiTestBase {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<core::data::TDM> m_dm;
    std::unique_ptr<TForm1> m_form;

    QString query(const char *sql) { return querySingle(m_path, QString::fromUtf8(sql)); }

    // The status line shows the notice, cut with "…" where it would run
    // into the database's name, which stays whole beside it.
    bool statusShows(const QString &notice) const
    {
        const QString shown = m_form->StatusBar1->currentMessage();
        const QLabel *label = m_form->StatusBar1->findChild<QLabel *>(QStringLiteral("databaseLabel"));
        const int room = m_form->StatusBar1->width() - label->sizeHint().width();
        const bool fits = m_form->StatusBar1->fontMetrics().horizontalAdvance(shown) < room;
        const bool whole = shown == notice.simplified();
        const bool cut = shown.endsWith(QChar(0x2026)) && notice.simplified().startsWith(shown.chopped(1));
        if (!fits || !(whole || cut))
            qWarning("status line: %s", qPrintable(shown));
        return fits && (whole || cut);
    }

    void startWith(const QString &databasePath)
    {
        m_form = std::make_unique<TForm1>();
        m_dm = std::make_unique<core::data::TDM>();
        m_form->setDataModule(m_dm.get());
        m_form->setDatabasePath(databasePath);
        m_form->resize(1200, 700);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void clickTab(int index)
    {
        QTabBar *bar = m_form->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // The keys of a table's rows in stored order, joined by commas.
    QString storedIds(const char *column, const char *table)
    {
        return testsupport::queryColumn(m_path, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table)).join(QLatin1Char(','));
    }

    QStringList listedIds()
    {
        QStringList ids;
        for (int i = 0; i < m_dm->dbHeader.recordCount(); ++i)
            ids << m_dm->dbHeader.valueAt(i, 0).toString();
        return ids;
    }

protected:
    void setUp() override
    {
        m_form.reset();
        m_dm.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_path = testsupport::LogDatabaseBuilder(m_dir)
                     .log("n1", "Neu eins", 0, {{"start_date", QDate(2018, 5, 24)}})
                     .log("p1", "Protokoll", 1)
                     .log("e1", "Ohne Status", QVariant())
                     .log("n2", "Neu zwei", 0)
                     .line("a", "n1")
                     .line("b", "n1")
                     .line("c", "p1")
                     .line("d", "n2")
                     .path();
    }

private slots:
    void initTestCase()
    {
        testsupport::useGermanSettings();
        platform::registerFormFonts();   // as the program does at start
    }

    void windowAndToolBar()
    {
        startWith(m_path);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Aufzeichnung Heizung"));
        // The forms are laid out for Tahoma's metrics, never for a fallback font.
        QCOMPARE(QFontInfo(m_form->font()).family(), QStringLiteral("Tahoma"));
        QStringList captions;
        for (QAction *a : m_form->ActionToolBar1->actions()) {
            auto *w = m_form->ActionToolBar1->widgetForAction(a);
            auto *button = qobject_cast<QToolButton *>(w);
            captions << (a->isSeparator() ? QStringLiteral("|") : button ? button->text() : QString());
        }
        QCOMPARE(captions, QStringList({"&Import", "De&tails", "P&DF-Protokoll", "|", "P&rotokoll löschen", "|",
                                        "&Aufheizprogramme", "&Geräte", "|", "&Einstellungen", "I&nfo", "|", "&Programm schließen"}));
        QCOMPARE(m_form->Action7->text(), QStringLiteral("Über Software"));
        QCOMPARE(m_form->Action1->toolTip(), QStringLiteral("Aufzeichnungen importieren"));
        QCOMPARE(m_form->Action4->property("category").toString(), QStringLiteral("Einstallung"));
        QCOMPARE(m_form->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Programm Start"));
        QCOMPARE(m_form->DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("24.05.2018"));
        QVERIFY(errors().isEmpty());
    }

    void tabsFilterTheLogs()
    {
        startWith(m_path);
        QCOMPARE(listedIds(), QStringList({"n1", "p1", "e1", "n2"}));
        clickTab(1);
        QCOMPARE(m_dm->dbHeader.filterSQL(), QStringLiteral("log_status=0"));
        QCOMPARE(listedIds(), QStringList({"n1", "n2"}));
        QCOMPARE(m_form->DBGrid2->model()->rowCount(), 2);
        clickTab(2);
        QCOMPARE(listedIds(), QStringList({"p1"}));
        QCOMPARE(m_dm->dbData.recordCount(), 1);   // the lines follow the first row of the new result
        clickTab(0);
        QCOMPARE(listedIds(), QStringList({"n1", "p1", "e1", "n2"}));
    }

    void selectingARowMovesTheCurrentLog()
    {
        startWith(m_path);
        widgets::DBGrid *grid = m_form->DBGrid1;
        const QRect row3 = grid->visualRect(grid->model()->index(3, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row3.center());
        QCOMPARE(m_dm->dbHeader.value("site_id").toString(), QStringLiteral("n2"));
        QCOMPARE(m_dm->dbData.recordCount(), 1);
        m_dm->dbHeader.first();
        QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 0);
    }

    void doubleClicksOpenTheirAction_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("action");
        QTest::newRow("all logs: details") << 0 << 2;
        QTest::newRow("new logs: details") << 1 << 2;
        QTest::newRow("protocols: protocol editor") << 2 << 3;
    }

    void doubleClicksOpenTheirAction()
    {
        QFETCH(int, tab);
        QFETCH(int, action);
        startWith(m_path);
        clickTab(tab);
        auto *grid = static_cast<widgets::DBGrid *>(m_form->PageControl1->currentWidget());
        // Each action opens a modal dialog: close whatever comes up.
        auto closeDialog = [] {
            testsupport::whenModal<QWidget>([](QWidget *modal) { modal->close(); });
        };
        QSignalSpy details(m_form->Action2, &QAction::triggered);
        QSignalSpy protocol(m_form->Action3, &QAction::triggered);
        closeDialog();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
        closeDialog();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->viewport()->height() - 5));   // below the rows
        QCOMPARE(details.count(), action == 2 ? 2 : 0);
        QCOMPARE(protocol.count(), action == 3 ? 2 : 0);
    }

    void doubleClickOnATitleBorderOnlyOpensTheDialog()
    {
        startWith(m_path);
        widgets::DBGrid *grid = m_form->DBGrid1;
        QHeaderView *header = grid->horizontalHeader();
        const QList<int> widths = grid->columnWidths();
        QSignalSpy details(m_form->Action2, &QAction::triggered);
        testsupport::whenModal<QWidget>([](QWidget *modal) { modal->close(); });
        // On the border between "Name" and "Seriennummer", where dragging resizes.
        const QPoint border(header->sectionViewportPosition(1) - 1, header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, border);
        QCOMPARE(details.count(), 1);
        QCOMPARE(grid->columnWidths(), widths);
    }

    void clientAreaHoldsToolBarAndStatusBarAndIsCentred()
    {
        core::data::TDM dm;
        TForm1 form;
        form.setDataModule(&dm);
        form.setDatabasePath(m_path);
        QCOMPARE(form.size(), QSize(1243, 598));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2((form.geometry().center() - screen.center()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(form.geometry().x()).arg(form.geometry().y())));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(1243, 598));
        QCOMPARE(form.ActionToolBar1->geometry().top(), 0);
        QCOMPARE(form.StatusBar1->geometry().bottom(), 598 - 1);
        // The status line names the database in use.
        const auto *database = form.StatusBar1->findChild<QLabel *>(QStringLiteral("databaseLabel"));
        QVERIFY(database && database->isVisible());
        // A file's path as Windows writes it; a server's address as given.
        QCOMPARE(database->text(), QStringLiteral("Datenbank: ") + (testsupport::onServer() ? m_path + QStringLiteral(" (Verbindung nicht geprüft: sslmode=require)") : QDir::toNativeSeparators(m_path)));
        QVERIFY(form.PageControl1->mapTo(&form, QPoint(0, 0)).y() >= form.ActionToolBar1->geometry().bottom());
    }

    void everyActionOpensAFreshModalDialogThatIsFreedOnClose_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption");
        QTest::newRow("import") << 1 << "Tfrm_logImport" << "Aufzeichnungen importieren";
        QTest::newRow("details") << 2 << "Tfrm_displayLog" << "Aufzeichnung";
        QTest::newRow("protocol") << 3 << "Tfrm_createreport" << "Protokoll erstellen";
        QTest::newRow("programs") << 4 << "Tfrm_programs" << "Programme";
        QTest::newRow("settings") << 5 << "Tfrm_setting" << " Einstellungen Firma";
        QTest::newRow("about") << 7 << "Tfrm_about" << "Über Software";
    }

    void everyActionOpensAFreshModalDialogThatIsFreedOnClose()
    {
        QFETCH(int, action);
        QFETCH(QString, className);
        QFETCH(QString, caption);
        startWith(m_path);
        QAction *actions[] = {nullptr, m_form->Action1, m_form->Action2, m_form->Action3, m_form->Action4,
                              m_form->Action5, m_form->Action6, m_form->Action7};
        QList<QPointer<QWidget>> seen;
        for (int round = 0; round < 2; ++round) {
            testsupport::whenModal<QWidget>([&](QWidget *modal) {
                seen << modal;
                QCOMPARE(QString::fromLatin1(modal->metaObject()->className()), className);
                QCOMPARE(modal->windowTitle(), caption);
                modal->close();   // the close box
            });
            actions[action]->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen.at(0).isNull() && seen.at(1).isNull());
        QVERIFY(errors().isEmpty());
    }

    void deletingALogTakesItsLinesAndNothingElse()
    {
        startWith(m_path);
        showRealBoxes();
        testsupport::whenModal<QMessageBox>([](QMessageBox *box) {
            QCOMPARE(box->text(), QStringLiteral("Protokoll wird gelöscht, bitte bestätigen.\n\nAufzeichnung „Neu eins“, "
                                                 "Programm Start 24.05.2018"));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            box->button(QMessageBox::Yes)->click();
        });
        m_form->Action8->trigger();
        QCOMPARE(storedIds("site_id", "LogHeader"), QStringLiteral("p1,e1,n2"));
        QCOMPARE(storedIds("record_id", "LogData"), QStringLiteral("c,d"));
        QCOMPARE(listedIds(), QStringList({"p1", "e1", "n2"}));
    }

    void deletingAnsweredOtherwiseChangesNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("No") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("Enter on the default button") << 2;
    }

    void deletingAnsweredOtherwiseChangesNothing()
    {
        QFETCH(int, how);
        startWith(m_path);
        showRealBoxes();
        testsupport::whenModal<QMessageBox>([how](QMessageBox *box) {
            if (how == 0)
                box->button(QMessageBox::No)->click();
            else
                QTest::keyClick(box, how == 1 ? Qt::Key_Escape : Qt::Key_Return);
        });
        m_form->Action8->trigger();
        QCOMPARE(query("SELECT count(*) FROM LogHeader"), QStringLiteral("4"));
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("4"));
    }

    void deletingOnAnEmptyListShowsTheDataLayersMessage()
    {
        startWith(m_path);
        testsupport::execSql(m_path, QStringLiteral("UPDATE LogHeader SET log_status=1 WHERE site_id<>'p1';"));
        clickTab(1);   // no new logs now
        m_form->Action8->trigger();
        QCOMPARE(takeBoxes(), QStringList({"question: Protokoll wird gelöscht, bitte bestätigen.",
                                           "error: Cannot perform this operation on an empty dataset."}));
        QCOMPARE(query("SELECT count(*) FROM LogHeader"), QStringLiteral("4"));
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("4"));
    }

    // A file that fails in its header line while the list holds logs: the
    // list's reaction to the dropped row finds the table object consistent,
    // the half-filled header row is not stored, and the list shows the file.
    void headerFailureWhileTheListHoldsLogs_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("error");
        QTest::newRow("header of three fields") << QByteArray("SN;24.05.2018;14:30\r\n24.05.2018;14:31;20C;18C\r\n")
                                                << "List index out of bounds (3)";
        QTest::newRow("header date that does not convert") << QByteArray("SN;31.02.2018;14:30;P;Start\r\n")
                                                           << "'31.02.2018' is not a valid date";
    }

    void headerFailureWhileTheListHoldsLogs()
    {
        QFETCH(QByteArray, log);
        QFETCH(QString, error);
        startWith(m_path);
        widgets::DBGrid *grid = m_form->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
        QTemporaryDir logs;
        QFile file(logs.filePath("kaputt.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(log);
        file.close();
        QString thrown;
        try {
            core::import::runImport(*m_dm, core::import::importFolderOf(logs.path()), {});
        } catch (const core::common::Error &e) {
            thrown = e.text();
        }
        QCOMPARE(thrown, error);
        QCOMPARE(query("SELECT count(*) FROM LogHeader"), QStringLiteral("4"));
        QCOMPARE(listedIds(), QStringList({"n1", "p1", "e1", "n2"}));
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), m_dm->dbHeader.currentIndex());
        QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Browse);
    }

    void keysMoveTheCurrentLog_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        gridkeys::addKeyRows("all logs: ", 0);
        gridkeys::addKeyRows("new logs: ", 1);
        gridkeys::addKeyRows("protocols: ", 2);
    }

    // Every list follows the keyboard as it follows a click: the key moves the current log.
    void keysMoveTheCurrentLog()
    {
        QFETCH(int, tab);
        QFETCH(int, key);
        testsupport::execSql(m_path, QStringLiteral("DELETE FROM LogHeader; DELETE FROM LogData;"));
        testsupport::LogDatabaseBuilder(m_path).batch([](testsupport::LogDatabaseBuilder &logs) {
            for (int i = 0; i < 300; ++i)
                logs.log(QStringLiteral("s%1").arg(i), QStringLiteral("Baustelle %1").arg(i), i % 3 == 2 ? QVariant() : QVariant(i % 3));
        });
        startWith(m_path);
        clickTab(tab);
        auto *grid = static_cast<widgets::DBGrid *>(m_form->PageControl1->currentWidget());
        gridkeys::pressAndCheck(grid, m_dm->dbHeader, gridkeys::keyCases().at(key));
        QVERIFY(errors().isEmpty());
    }

    // The marked row is the current row, whatever the user clicks: deleting
    // deletes the log that is marked.
    void theMarkedRowIsTheCurrentRow()
    {
        startWith(m_path);
        widgets::DBGrid *grid = m_form->DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
        const auto marked = [grid] {
            QList<int> rows;
            for (const QModelIndex &index : grid->selectionModel()->selectedRows())
                rows << index.row();
            return rows;
        };
        QCOMPARE(marked(), QList<int>({1}));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, grid->viewport()->height() - 5));   // below the rows
        QCOMPARE(marked(), QList<int>({m_dm->dbHeader.currentIndex()}));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->visualRect(grid->model()->index(1, 0)).center());
        QCOMPARE(marked(), QList<int>({m_dm->dbHeader.currentIndex()}));
        QCOMPARE(m_dm->dbHeader.value("site_id").toString(), QStringLiteral("p1"));
        m_form->Action8->trigger();
        QCOMPARE(takeBoxes(), QStringList{"question: Protokoll wird gelöscht, bitte bestätigen.\n\nAufzeichnung „Protokoll“"});
        QCOMPARE(storedIds("site_id", "LogHeader"), QStringLiteral("n1,e1,n2"));
        QCOMPARE(marked(), QList<int>({m_dm->dbHeader.currentIndex()}));
    }

    // A log row that has no site_id (the protocol editor saved it on an empty
    // list) is deleted from the file, not only from the list.
    void logWithoutSiteIdIsDeleted()
    {
        testsupport::execSql(m_path, QStringLiteral("UPDATE LogHeader SET site_id=NULL WHERE site_id='e1';"));
        startWith(m_path);
        m_dm->dbHeader.moveTo(2);
        QVERIFY(m_dm->dbHeader.isNull("site_id"));
        m_form->Action8->trigger();
        QCOMPARE(takeBoxes(), QStringList{"question: Protokoll wird gelöscht, bitte bestätigen.\n\nAufzeichnung „Ohne Status“"});
        QCOMPARE(query("SELECT count(*) FROM LogHeader"), QStringLiteral("3"));
        QCOMPARE(query("SELECT count(*) FROM LogHeader WHERE site_id IS NULL"), QStringLiteral("0"));
        QCOMPARE(listedIds(), QStringList({"n1", "p1", "n2"}));
    }

    void columnWidthsFollowTheWindow()
    {
        QCOMPARE(core::common::proportionalWidths(1000, TForm1::columnShares), QList<int>({350, 100, 350, 100, 100}));
        QCOMPARE(core::common::proportionalWidths(1030, TForm1::columnShares), QList<int>({360, 103, 360, 103, 103}));
        startWith(m_path);
        for (const int width : {900, 1300}) {
            m_form->resize(width, 700);
            QTest::qWait(20);
            const int usable = m_form->DBGrid1->width() - platform::verticalScrollBarLineButton(m_form->DBGrid1) - 10;
            const QList<int> expected = core::common::proportionalWidths(usable, TForm1::columnShares);
            QCOMPARE(m_form->DBGrid1->columnWidths(), expected);
            QCOMPARE(m_form->DBGrid2->columnWidths(), expected);
            QCOMPARE(m_form->DBGrid3->columnWidths(), expected);
        }
    }

    // A journal beside the database is copied aside with it before it is
    // played back; the start says so in the status line and in a box.
    void aJournalSetAsideIsTold()
    {
        if (testsupport::onServer())
            QSKIP("a journal is the local file's");
        const QString folder = m_dir.filePath(QStringLiteral("mit journal"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/TarvLogs.db");
        QVERIFY(QFile::copy(m_path, path));
        QFile journal(path + QStringLiteral("-journal"));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0'));
        journal.close();
        startWith(path);
        const QStringList told = takeErrors();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("Journal")) && told.first().contains(QStringLiteral("-vorgefunden.db")),
                 qPrintable(told.first()));
        QVERIFY(statusShows(told.first()));
        QCOMPARE(m_form->DBGrid1->model()->rowCount(), m_dm->dbHeader.recordCount());
        QVERIFY(m_dm->dbHeader.recordCount() > 0);
    }

    // Damage that only the full check finds is told once its answer is in,
    // while the window is open; the lists stay as they were read.
    void damageFoundAfterTheStartIsTold()
    {
        if (testsupport::onServer())
            QSKIP("the check of a file finds damage; a server keeps its data whole");
        testsupport::execSql(m_path, QStringLiteral("PRAGMA writable_schema=ON;"
                                                    "UPDATE sqlite_schema SET sql = 'CREATE INDEX LogData_site_id ON LogData(message)'"
                                                    " WHERE name = 'LogData_site_id';"));
        startWith(m_path);
        QTRY_COMPARE_WITH_TIMEOUT(errors().size(), 1, 10000);
        const QStringList told = takeErrors();
        QVERIFY2(told.first().contains(QStringLiteral("beschädigt")), qPrintable(told.first()));
        QVERIFY(statusShows(told.first()));
        QCOMPARE(m_form->DBGrid1->model()->rowCount(), 4);
    }

    // A server that does not answer: the status line says the program is not
    // connected and names the server it tried, without the password.
    void anUnreachableServerIsNamedAsNotConnected()
    {
        m_form = std::make_unique<TForm1>();
        m_dm = std::make_unique<core::data::TDM>();
        m_form->setDataModule(m_dm.get());
        // Port 1 on this machine: refused at once.
        m_form->setDatabasePath(QStringLiteral("postgresql://technik:geheim@127.0.0.1:1/tarvlogs"));
        m_form->show();
        const QStringList told = takeErrors();
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(QStringLiteral("Can't open database.\r")));
        const auto *database = m_form->StatusBar1->findChild<QLabel *>(QStringLiteral("databaseLabel"));
        QVERIFY(database->isVisible());
        QCOMPARE(database->text(), QStringLiteral("Nicht verbunden – versucht: postgresql://technik@127.0.0.1:1/tarvlogs"));
        QCOMPARE(m_form->DBGrid1->model()->rowCount(), 0);
    }

    // Another program (a second connection, as on a second PC) imports, changes
    // or deletes a log while the window shows the list with "Protokoll"
    // current: on a server the list follows by itself, on a file when the user
    // turns to the window. The current log stays current; when it is the one
    // deleted, the list keeps its place.
    void theListFollowsAnotherProgram_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("current");
        QTest::newRow("import") << "import" << QStringList({"n1", "p1", "e1", "n2", "*"}) << "p1";
        QTest::newRow("change of another log") << "change" << QStringList({"n1", "p1", "e1", "n2"}) << "p1";
        QTest::newRow("deletion of the current log") << "delete" << QStringList({"n1", "e1", "n2"}) << "e1";
    }
    void theListFollowsAnotherProgram()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, listed);
        QFETCH(QString, current);
        startWith(m_path);
        QVERIFY(m_dm->dbHeader.locate(core::schema::fields::site_id, QStringLiteral("p1")));
        const int readsBefore = m_dm->dbHeader.readCount();

        core::data::TDM other;
        other.openDatabase(m_path);
        other.awaitFullCheck();
        if (action == QLatin1String("import")) {
            core::import::importLogText(other, QStringLiteral("SN9;24.05.2018;14:30;Estrich;Start\r\n24.05.2018;14:40;20C;21C\r\n"));
        } else if (action == QLatin1String("change")) {
            QVERIFY(other.dbHeader.locate(core::schema::fields::site_id, QStringLiteral("n2")));
            other.dbHeader.edit();
            other.dbHeader.setValue(core::schema::fields::site_name, QStringLiteral("Anderswo geändert"));
            other.dbHeader.post();
        } else {
            QVERIFY(other.dbHeader.locate(core::schema::fields::site_id, QStringLiteral("p1")));
            other.deleteCurrentLog();
        }

        const auto followed = [&] {
            QStringList ids = listedIds();
            if (ids.size() == 5)
                ids.last() = QStringLiteral("*");
            return ids == listed && m_dm->dbHeader.value(core::schema::fields::site_id).toString() == current
                && (action != QLatin1String("change") || m_dm->dbHeader.valueAt(3, 1).toString() == QStringLiteral("Anderswo geändert"));
        };
        if (testsupport::onServer()) {
            QTRY_VERIFY_WITH_TIMEOUT(followed(), 10000);
        } else {
            QCOMPARE(m_dm->dbHeader.readCount(), readsBefore);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(m_form.get(), &activate);
            QVERIFY2(followed(), qPrintable(listedIds().join(QLatin1Char(','))));
        }
        QCOMPARE(m_form->DBGrid1->model()->rowCount(), listed.size());
        QVERIFY(errors().isEmpty());
    }

    // A change being typed in the window's current log is never stored by
    // the list's following: the list waits until the change is stored or
    // dropped, then follows.
    void theListWaitsWhileALogIsBeingChanged()
    {
        startWith(m_path);
        m_dm->dbHeader.edit();
        m_dm->dbHeader.setValue(core::schema::fields::site_name, QStringLiteral("Getippt"));
        {
            core::data::TDM other;
            other.openDatabase(m_path);
            other.awaitFullCheck();
            QVERIFY(other.dbHeader.locate(core::schema::fields::site_id, QStringLiteral("n2")));
            other.deleteCurrentLog();
        }
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_form.get(), &activate);
        QTest::qWait(600);
        QVERIFY(m_dm->dbHeader.isEditing());
        QCOMPARE(m_dm->dbHeader.recordCount(), 4);
        m_dm->dbHeader.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(m_dm->dbHeader.recordCount() == 3, 10000);
        QCOMPARE(query("SELECT site_name FROM LogHeader WHERE site_id = 'n1'"), QStringLiteral("Neu eins"));
        QCOMPARE(listedIds(), QStringList({"n1", "p1", "e1"}));
    }

    void missingDatabaseIsReportedAndNotCreated()
    {
        if (testsupport::onServer())
            QSKIP("a missing file is the local database's case");
        const QString missing = m_dir.filePath(QStringLiteral("ordner mit leerzeichen/TarvLogs.db"));
        bool checked = false;
        m_form = std::make_unique<TForm1>();
        m_dm = std::make_unique<core::data::TDM>();
        m_form->setDataModule(m_dm.get());
        m_form->setDatabasePath(missing);
        // The update check runs first, before the database is touched.
        m_form->setUpdateCheck([&] { checked = errors().isEmpty(); });
        m_form->show();
        QVERIFY(checked);
        const QStringList told = takeErrors();
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().startsWith(QStringLiteral("Can't open database.\r")));
        QVERIFY(told.first().contains(QDir::toNativeSeparators(missing)));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(m_form->StatusBar1->findChild<QLabel *>(QStringLiteral("databaseLabel"))->text(),
                 QStringLiteral("Nicht verbunden – versucht: ") + QDir::toNativeSeparators(missing));
        QCOMPARE(m_form->DBGrid1->model()->rowCount(), 0);
        QSignalSpy quit(qApp, &QCoreApplication::aboutToQuit);
        m_form->Action6->trigger();
        QVERIFY(errors().isEmpty());
    }
};

int main(int argc, char **argv)
{
    int result = 0;
    {
        app::Application application(argc, argv);
        TestMainWindow test;
        result = QTest::qExec(&test, argc, argv);
    }
    platform::endProcess(result);
}
#include "test_main_window.moc"
