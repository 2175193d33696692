// The program editor on real widgets over a real database: lock rule, saving, new programs, export.
#include "core/data/data_module.h"
#include "programs/device_programs_dialog.h"
#include "platform/volume_root.h"
#include "programs/program_chart.h"
#include "programs/program_table.h"
#include "programs/programs_dialog.h"
#include "programs/programs_overview.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "widgets/db_edit.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>

using testsupport::execSql;
using State = core::data::TableObject::State;

// Drives the programs editor as a user would, over a database file built for each test. The base's
// boxes() and errors() record the message boxes shown, as "kind: text", and the errors reported.
// answerQuestions sets the answer a question gets, and showRealBoxes lets boxes show for real.
class TestProgramsDialog : public testsupport::GuiTestBase {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;
    // Path the file prompt hands the dialog; an empty string is what a cancelled folder picker
    // returns here.
    QString m_target;
    // Rebuilt by openDatabase; the dialog is built on it and must not outlive it.
    std::unique_ptr<core::data::TDM> m_dm;
    // QPointer turns null when the dialog deletes itself on closing, which the tests wait for; the
    // delete in tearDown then does nothing.
    QPointer<Tfrm_programs> m_dialog;

    core::data::TableObject &programs() { return m_dm->dbPrograms; }
    // Reads the file itself, not the dataset, so it shows what has been stored rather than what
    // the edits hold.
    QString query(const QString &sql) { return testsupport::querySingle(m_db, sql); }
    // A column of every program in stored order, joined by commas.
    QString programColumn(const QString &column)
    {
        // The four programs of fourPrograms give "p1,p2,p3,p4" for program_id.
        return testsupport::queryColumn(m_db, QStringLiteral("SELECT %1 FROM Programs ORDER BY rowid").arg(column)).join(QLatin1Char(','));
    }
    // The dataset's current row; tests compare it with DBEdit1 to see that the cursor and the
    // edits agree.
    QString currentName() { return programs().text(QStringLiteral("program_name")); }

    void openDatabase()
    {
        // Assigning a new module destroys the one before it.
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->openDatabase(m_db);
    }

    // Eins (status null), Zwei (locked), Drei (status 0), Vier (locked).
    void fourPrograms()
    {
        // The rows go in before openDatabase, so the dataset sees all four. Status 1 locks a
        // program; null and 0 leave it open.
        testsupport::LogDatabaseBuilder(m_db)
            .program("p1", "Eins", 3, "20,25,25", QVariant(), 20)
            .program("p2", "Zwei", 4, "20,30,30,30", 1, 25)
            .program("p3", "Drei", 5, "20,20,20,20,20", 0, 20)
            .program("p4", "Vier", 6, "25,25,25,25,25,25", 1, 22);
        openDatabase();
    }

    // The editor as the main window opens it, on the row that is current.
    Tfrm_programs *openDialog(int row = 0)
    {
        // An empty table has no row to move to; emptyTableWaitsForNewProgram opens on one.
        if (!programs().isEmpty())
            programs().moveTo(row);
        m_dialog = new Tfrm_programs(*m_dm);
        // Every file prompt, for reading and writing alike, returns m_target as it is at the time
        // of the click, so no folder picker opens.
        m_dialog->setProgramFilePrompt([this](QWidget *, programs::ProgramFileUse) { return m_target; });
        m_dialog->show();
        m_dialog->activateWindow();
        // Only warns, so the test goes on even if the window never becomes active.
        if (!QTest::qWaitForWindowActive(m_dialog))
            qWarning("the dialog did not become active");
        return m_dialog;
    }

    // Typing replaces the edit's whole text, as a user selecting it first does.
    void type(widgets::DBEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Ctrl+A selects all and Backspace deletes it, so an empty text leaves the edit empty.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text)   // key by key, umlauts included
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QToolButton *button(const QString &which)
    {
        // Maps the names the tests use to the dialog's tool buttons; an unknown name gives nullptr
        // from value().
        const QHash<QString, QToolButton *> buttons{{"prior", m_dialog->SpeedButton1}, {"next", m_dialog->SpeedButton2},
                                                    {"delete", m_dialog->SpeedButton3}, {"export", m_dialog->SpeedButton4},
                                                    {"new", m_dialog->SpeedButton5}, {"overview", m_dialog->SpeedButton6},
                                                    {"read", m_dialog->SpeedButton7}};
        return buttons.value(which);
    }

    void click(const QString &which)
    {
        // "back" clicks the Zurück button; "close box" closes the window by close(), as the title
        // bar's button does.
        if (which == QLatin1String("back"))
            QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);
        else if (which == QLatin1String("close box"))
            m_dialog->close();
        else
            QTest::mouseClick(button(which), Qt::LeftButton);
    }

    // Sequences as the picture draws them: "-" for an item that is no number.
    static QString drawn(const programs::ProgramChart *chart)
    {
        // Each step is an optional number. Typing "20," leaves the trailing item without one, so
        // "20,- / 20" is drawn, with the end temperature after the slash.
        QStringList steps;
        for (const auto &step : chart->steps())
            steps << (step ? QString::number(*step) : QStringLiteral("-"));
        return steps.join(QLatin1Char(',')) + QStringLiteral(" / ")
               + (chart->endStep() ? QString::number(*chart->endStep()) : QStringLiteral("-"));
    }

    // The lock rule as the user sees it; fails when the controls disagree.
    bool shownLocked()
    {
        // A disabled DBEdit2 (days) means locked. DBEdit3 and DBEdit4 must agree and Löschen
        // (SpeedButton3) must be hidden, while DBEdit1 stays enabled either way, since a locked
        // program's name can still be changed. qFatal stops the whole run.
        const bool locked = !m_dialog->DBEdit2->isEnabled();
        if (m_dialog->DBEdit3->isEnabled() == locked || m_dialog->DBEdit4->isEnabled() == locked
            || m_dialog->SpeedButton3->isVisibleTo(m_dialog) == locked || !m_dialog->DBEdit1->isEnabled())
            qFatal("the lock rule is applied to only some controls");
        return locked;
    }

protected:
    void setUp() override
    {
        // Each test starts from a fresh empty database; fourPrograms fills it.
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_db = testsupport::makeDatabase(m_dir);
        // The default target is the export file name inside the test folder, removed so an earlier
        // test's file is never read.
        m_target = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        QFile::remove(m_target);
    }

    void tearDown() override
    {
        // The dialog is deleted before the module it was built on.
        delete m_dialog;
        m_dm.reset();
    }

private slots:
    // Checks the fixed layout: title, size, tab order from Button1 to the name and days edits,
    // text lengths, and tool buttons that take no focus and show 32-pixel icons.
    void controls()
    {
        fourPrograms();
        openDialog();
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Programme"));
        QCOMPARE(m_dialog->size(), QSize(1114, 444));
        QCOMPARE(QApplication::focusWidget(), m_dialog->Button1);
        QTest::keyClick(m_dialog->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_dialog->DBEdit1);
        QTest::keyClick(m_dialog->DBEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_dialog->DBEdit2);
        QCOMPARE(m_dialog->DBEdit1->maxLength(), 50);
        QCOMPARE(m_dialog->DBEdit3->maxLength(), 500);
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Eins"));
        for (const char *which : {"prior", "delete", "export", "new", "next", "overview", "read"}) {
            QCOMPARE(button(QLatin1String(which))->focusPolicy(), Qt::NoFocus);
            QCOMPARE(button(QLatin1String(which))->iconSize(), QSize(32, 32));
            QVERIFY(!button(QLatin1String(which))->icon().pixmap(32, 32).isNull());
        }
        // A tool button leaves the focus where it was.
        m_dialog->DBEdit1->setFocus();
        click(QStringLiteral("next"));
        QCOMPARE(QApplication::focusWidget(), m_dialog->DBEdit1);
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Zwei"));
    }

    void lockRule_data()
    {
        // Rows of fourPrograms: 0 Eins (null), 1 Zwei (1), 2 Drei (0), 3 Vier (1); only status 1
        // locks.
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("locked");
        QTest::newRow("opened on a locked program") << 1 << "" << "Zwei" << true;
        QTest::newRow("opened on an unlocked program") << 0 << "" << "Eins" << false;
        QTest::newRow("Nächstes onto a locked program") << 0 << "next" << "Zwei" << true;
        QTest::newRow("Nächstes onto status 0") << 1 << "next" << "Drei" << false;
        QTest::newRow("Vorheriges onto a locked program") << 2 << "prior" << "Zwei" << true;
        QTest::newRow("Vorheriges onto a null status") << 1 << "prior" << "Eins" << false;
        // At the last row Nächstes has nowhere to go, so Vier stays current.
        QTest::newRow("Nächstes at the last row stays there") << 3 << "next" << "Vier" << true;
        // Deleting Drei at row 2 makes the following row, Vier, current, and its lock is applied.
        QTest::newRow("Löschen leaves the locked neighbour current") << 2 << "delete" << "Vier" << true;
        // After writing the file the cursor is on the last program, so Vier's lock is what shows.
        QTest::newRow("Export leaves the last program current") << 0 << "export" << "Vier" << true;
    }

    void lockRule()
    {
        QFETCH(int, startRow);
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(bool, locked);
        fourPrograms();
        openDialog(startRow);
        if (!action.isEmpty())
            click(action);
        QCOMPARE(currentName(), name);
        QCOMPARE(m_dialog->DBEdit1->text(), name);
        QCOMPARE(shownLocked(), locked);
        // No step in these rows reports an error.
        QVERIFY(errors().isEmpty());
    }

    void deleteRemovesTheRowAndItsPendingChanges()
    {
        fourPrograms();
        openDialog(2);
        type(m_dialog->DBEdit1, QStringLiteral("Drei geändert"));
        // Drei's typed name is not saved first: the row goes together with its changes, leaving
        // p1, p2 and p4, and the dataset returns to Browse.
        click(QStringLiteral("delete"));
        QCOMPARE(programColumn(QStringLiteral("program_id")), QStringLiteral("p1,p2,p4"));
        QCOMPARE(programs().state(), State::Browse);
        QVERIFY(errors().isEmpty());
    }

    void newProgramWithItsDefaults()
    {
        fourPrograms();
        // Starting on locked Zwei shows that a new program is editable whatever the row before it
        // was.
        openDialog(1);
        QVERIFY(shownLocked());
        click(QStringLiteral("new"));
        QCOMPARE(programs().state(), State::Insert);
        QVERIFY(m_dialog->DBEdit2->isEnabled() && m_dialog->DBEdit3->isEnabled() && m_dialog->DBEdit4->isEnabled());
        QVERIFY2(!m_dialog->SpeedButton3->isVisibleTo(m_dialog), "the visibility of Löschen stays as it was");
        // Defaults of a new program: this name, no days and end temperature 25. Nothing is stored
        // until it is saved, so four rows remain.
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Neues Aufheizprogramm"));
        QCOMPARE(m_dialog->DBEdit2->text(), QString());
        QCOMPARE(m_dialog->DBEdit4->text(), QStringLiteral("25"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("4"));

        // Moving on saves the new row; lacking days and temperatures, it asks first and is then
        // stored.
        click(QStringLiteral("next"));
        // Without days and temperatures the new program is named before it is saved.
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes().first().startsWith(QStringLiteral("question: Das Programm „Neues Aufheizprogramm“"))
                     && boxes().first().endsWith(QStringLiteral("Speichern trotzdem?")),
                 qPrintable(boxes().first()));
        QCOMPARE(programs().state(), State::Browse);
        // Appended after the four rows, the new program is at index 4.
        QCOMPARE(programs().currentIndex(), 4);
        QCOMPARE(query(QStringLiteral("SELECT program_name || '|' || COALESCE(CAST(days AS TEXT),'null') || '|' || COALESCE(CAST(sequence AS TEXT),'null') || '|' "
                                      "|| COALESCE(CAST(program_status AS TEXT),'null') || '|' || end_temperature FROM Programs WHERE rowid=(SELECT max(rowid) FROM Programs)")),
                 QStringLiteral("Neues Aufheizprogramm|null|null|null|25"));
        const QString id = query(QStringLiteral("SELECT program_id FROM Programs WHERE rowid=(SELECT max(rowid) FROM Programs)"));
        // The identifier is a lowercase UUID in its 8-4-4-4-12 form.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(id).hasMatch(),
                 qPrintable(id));
        // Its status is null, so the new program is unlocked.
        QVERIFY(!shownLocked());
    }

    void newProgramTwiceStoresTheFirst()
    {
        fourPrograms();
        openDialog();
        click(QStringLiteral("new"));
        // The second Neues Programm stores the pending new row first and then starts another. One
        // stored row has the default name, and the row now being inserted has a different
        // identifier.
        click(QStringLiteral("new"));
        QCOMPARE(programs().state(), State::Insert);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs WHERE program_name='Neues Aufheizprogramm'")), QStringLiteral("1"));
        const QString firstId = query(QStringLiteral("SELECT program_id FROM Programs WHERE rowid=(SELECT max(rowid) FROM Programs)"));
        QVERIFY(programs().text(QStringLiteral("program_id")) != firstId);
    }

    void deleteOnAnUnsavedNewRowDiscardsIt()
    {
        fourPrograms();
        openDialog(2);
        click(QStringLiteral("new"));
        // Löschen on an unsaved new row discards it and brings back Drei, the row that was current
        // before; nothing was stored.
        click(QStringLiteral("delete"));
        QCOMPARE(currentName(), QStringLiteral("Drei"));
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Drei"));
        QVERIFY(!shownLocked());
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("4"));
    }

    void movingSavesTypedText_data()
    {
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("stored");   // the first row's or third row's field after the step
        QTest::addColumn<int>("rowAfter");
        // At the first row Vorheriges cannot move, but it still saves.
        QTest::newRow("name, Vorheriges at the first row: stored, cursor stays") << 0 << "DBEdit1" << "Eins neu" << "prior" << "Eins neu" << 0;
        QTest::newRow("days, Nächstes: stored, cursor moves") << 0 << "DBEdit2" << "12" << "next" << "12" << 1;
        QTest::newRow("sequence, Nächstes") << 0 << "DBEdit3" << "20,22,24" << "next" << "20,22,24" << 1;
        QTest::newRow("negative end temperature") << 0 << "DBEdit4" << "-5" << "next" << "-5" << 1;
        // An emptied end temperature is stored as NULL, shown here as "null", not as empty text.
        QTest::newRow("emptied end temperature is stored empty") << 0 << "DBEdit4" << "" << "next" << "null" << 1;
        // The name stays editable on locked Zwei and is saved.
        QTest::newRow("name of a locked program") << 1 << "DBEdit1" << "Zwei neu" << "prior" << "Zwei neu" << 0;
        QTest::newRow("Zurück stores and closes") << 0 << "DBEdit1" << "Eins neu" << "back" << "Eins neu" << 0;
        QTest::newRow("the close box stores and closes") << 0 << "DBEdit2" << "9" << "close box" << "9" << 0;
        // Export saves first, then writes the file and leaves the cursor on the last row, 3.
        QTest::newRow("Export stores before writing") << 0 << "DBEdit1" << "Eins neu" << "export" << "Eins neu" << 3;
    }

    void movingSavesTypedText()
    {
        QFETCH(int, startRow);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, stored);
        QFETCH(int, rowAfter);
        fourPrograms();
        openDialog(startRow);
        // The edit is found by its object name; its dataField() names the column to check.
        auto *control = m_dialog->findChild<widgets::DBEdit *>(edit);
        type(control, typed);
        // Typing alone puts the dataset into Edit.
        QCOMPARE(programs().state(), State::Edit);
        click(action);
        QVERIFY(errors().isEmpty());
        QCOMPARE(programs().state(), State::Browse);
        QCOMPARE(programs().currentIndex(), rowAfter);
        // fourPrograms gives row r the id p(r+1), so startRow picks the row that was typed in.
        QCOMPARE(query(QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT),'null') FROM Programs WHERE program_id='p%2'")
                           .arg(control->dataField()).arg(startRow + 1)),
                 stored);
        // Closing deletes the dialog; QTRY waits until the pointer has become null.
        if (action == QLatin1String("back") || action == QLatin1String("close box"))
            QTRY_VERIFY(m_dialog.isNull());
        if (action == QLatin1String("export"))
            QCOMPARE(boxes(), QStringList{QStringLiteral("information: Aktualisierung erfolgreich.")});
    }

    void refusedSaveKeepsTheDialogOnTheRow_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        // The reason the database gives reaches the error report with a full stop added.
        const QString refused = QStringLiteral("Programme sind gesperrt.");
        // Each action here must save before it goes on, so each one is refused the same way.
        for (const char *action : {"prior", "next", "new", "back", "close box"})
            QTest::addRow("database refuses, %s", action) << "DBEdit1" << "Drei neu" << action << refused;
        // The error names the failed integer conversion, not the refused update.
        QTest::newRow("lone minus in days")
            << "DBEdit2" << "-" << "next" << "'-' is not a valid integer value for field 'Number od days'";
        QTest::newRow("lone plus in end temperature")
            << "DBEdit4" << "+" << "close box" << "'+' is not a valid integer value for field 'end_temperature'";
    }

    void refusedSaveKeepsTheDialogOnTheRow()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, message);
        fourPrograms();
        // Only UPDATE on Programs is refused, with this text, and this happens before the dialog
        // opens.
        testsupport::refuseWrites(m_db, QStringLiteral("Programs"), QStringLiteral("UPDATE"), QStringLiteral("Programme sind gesperrt"));
        openDialog(2);
        auto *control = m_dialog->findChild<widgets::DBEdit *>(edit);
        type(control, typed);
        click(action);
        // Exactly one error is reported.
        QCOMPARE(takeErrors(), QStringList{message});
        // The dialog stays open on row 2 in Edit with the typing kept, and p3 in the file is still
        // Drei, 5 days, end 20.
        QVERIFY(!m_dialog.isNull() && m_dialog->isVisible());
        QCOMPARE(programs().currentIndex(), 2);
        QCOMPARE(programs().state(), State::Edit);
        QCOMPARE(control->text(), typed);
        QCOMPARE(query(QStringLiteral("SELECT program_name || days || end_temperature FROM Programs WHERE program_id='p3'")),
                 QStringLiteral("Drei520"));
    }

    void exportStopsWhenTheSaveIsRefused()
    {
        fourPrograms();
        testsupport::refuseWrites(m_db, QStringLiteral("Programs"), QStringLiteral("UPDATE"), QStringLiteral("Programme sind gesperrt"));
        openDialog(2);
        type(m_dialog->DBEdit1, QStringLiteral("Drei neu"));
        click(QStringLiteral("export"));
        // For export, the refusal is shown as an error box rather than reported as an error, and
        // no file is written.
        QCOMPARE(takeBoxes(), QStringList{QStringLiteral("error: Programme sind gesperrt")});
        QVERIFY(errors().isEmpty());
        QVERIFY(!QFile::exists(m_target));
        QCOMPARE(programs().currentIndex(), 2);
        QCOMPARE(programs().state(), State::Edit);
    }

    void exportFromTheEditor_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("written");
        QTest::newRow("folder picker cancelled: nothing written, nothing said") << "" << QStringList() << false;
        QTest::newRow("written") << "TARVENIK.PRG" << QStringList{"information: Aktualisierung erfolgreich."} << true;
        // The database's own journal file is refused as a target; the test fills %1 with the
        // target's native path.
        QTest::newRow("refused: error box with the reason, no success")
            << "TarvLogs.db-journal" << QStringList{"error: Unable to write to %1. Die Datei gehört zur geöffneten Datenbank."} << false;
    }

    void exportFromTheEditor()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, boxes);
        QFETCH(bool, written);
        // On the server the database has no local files, so there is no journal to refuse.
        if (testsupport::onServer() && target.startsWith(QLatin1String("TarvLogs.db")))
            QSKIP("the database is on the server: no file of it to guard");
        fourPrograms();
        openDialog();
        // Set after the dialog has opened; the prompt reads it when Export asks.
        m_target = target.isEmpty() ? QString() : m_dir.filePath(target);
        click(QStringLiteral("export"));
        QCOMPARE(takeBoxes().join('\n'), boxes.join('\n').replace(QStringLiteral("%1"), QDir::toNativeSeparators(m_target)));
        QCOMPARE(QFile::exists(m_target), written);
        QVERIFY(errors().isEmpty());
        if (written)
            QVERIFY(QFile(m_target).size() > 0);
    }

    void emptyTableWaitsForNewProgram()
    {
        openDatabase();
        openDialog();
        // With no rows, the name edit is read-only and typing starts no edit.
        QVERIFY(m_dialog->DBEdit1->isReadOnly());
        QTest::keyClicks(m_dialog->DBEdit1, QStringLiteral("abc"));
        QCOMPARE(programs().state(), State::Browse);
        QCOMPARE(programs().recordCount(), 0);

        click(QStringLiteral("delete"));
        // Löschen on an empty table reports this error.
        QCOMPARE(takeErrors(), QStringList{QStringLiteral("Cannot perform this operation on an empty dataset.")});

        click(QStringLiteral("new"));
        QVERIFY(!m_dialog->DBEdit1->isReadOnly() && !m_dialog->DBEdit2->isReadOnly());
        // A row in Insert with days typed is dropped by Löschen, which leaves the table empty and
        // the edit read-only again.
        type(m_dialog->DBEdit2, QStringLiteral("7"));
        click(QStringLiteral("delete"));
        QCOMPARE(programs().recordCount(), 0);
        QVERIFY(m_dialog->DBEdit1->isReadOnly());
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("0"));

        // Exporting an empty table still reports success.
        click(QStringLiteral("export"));
        QCOMPARE(boxes(), QStringList{QStringLiteral("information: Aktualisierung erfolgreich.")});
    }

    void questionBeforeSaving_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("named");   // what the question names; empty: no question
        // "4035" is two temperatures run together and lies out of range; "35 25" has a blank where
        // a comma belongs and is no integer.
        const QString runTogether = QStringLiteral("Temperatur 4 „4035“ liegt nicht zwischen 5 und 90 °C.");
        const QString blank = QStringLiteral("Temperatur 3 „35 25“ ist keine ganze Zahl.");
        QTest::newRow("run together, Nächstes, Nein") << "DBEdit3" << "25,30,50,4035,25" << "next" << false << runTogether;
        QTest::newRow("run together, Nächstes, Ja") << "DBEdit3" << "25,30,50,4035,25" << "next" << true << runTogether;
        QTest::newRow("a blank for a comma, Vorheriges, Nein") << "DBEdit3" << "25,25,35 25,25,25" << "prior" << false << blank;
        QTest::newRow("a blank for a comma, Zurück, Nein") << "DBEdit3" << "25,25,35 25,25,25" << "back" << false << blank;
        QTest::newRow("a blank for a comma, Zurück, Ja") << "DBEdit3" << "25,25,35 25,25,25" << "back" << true << blank;
        // Drei has 5 days, so four temperatures are one short.
        QTest::newRow("a value short, Nächstes, Nein") << "DBEdit3" << "25,25,30,30" << "next" << false
                                                       << "5 Tage, aber 4 Temperaturen: je Tag gehört eine Temperatur dazu.";
        QTest::newRow("no days, close box, Nein") << "DBEdit2" << "0" << "close box" << false
                                                  << "Die Anzahl der Tage 0 liegt nicht zwischen 1 und 365.";
        QTest::newRow("end temperature, Neues Programm, Nein")
            << "DBEdit4" << "120" << "new" << false << "Die Temperatur nach Programmende 120 liegt nicht zwischen 5 und 90 °C.";
        QTest::newRow("empty name, Nächstes, Nein") << "DBEdit1" << "" << "next" << false << "Der Name fehlt.";
        // Blanks around a number are accepted: five integers in range for five days.
        QTest::newRow("plausible values: no question") << "DBEdit3" << "20, 25 ,30,30,30" << "next" << false << "";
    }

    void questionBeforeSaving()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(bool, yes);
        QFETCH(QString, named);
        fourPrograms();
        // Set before the click, so the question gets this answer when it appears.
        answerQuestions(yes);
        openDialog(2);
        auto *control = m_dialog->findChild<widgets::DBEdit *>(edit);
        type(control, typed);
        // The row as stored before the click, to show that Nein, or leaving without saving,
        // changes nothing.
        const QString before = query(QStringLiteral("SELECT program_name||days||sequence||end_temperature FROM Programs WHERE program_id='p3'"));
        // Read after typing, so the question names the name as typed; an emptied name shows as „“.
        const QString name = m_dialog->DBEdit1->text();
        click(action);
        QVERIFY(errors().isEmpty());
        if (named.isEmpty()) {
            QVERIFY(boxes().isEmpty());
            QCOMPARE(programs().state(), State::Browse);
            return;
        }
        QCOMPARE(boxes().size(), 1);
        // One finding, framed by the program's name and the closing question.
        QCOMPARE(boxes().first(), QStringLiteral("question: Das Programm „%1“ hat auffällige Werte:\n\n• %2\n\nSpeichern trotzdem?")
                                         .arg(name, named));
        if (yes) {
            QCOMPARE(programs().state(), State::Browse);
            // Ja stores exactly the typed text; COALESCE turns a null into empty text for the
            // comparison.
            QCOMPARE(query(QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT),'') FROM Programs WHERE program_id='p3'").arg(control->dataField())), typed);
            if (action == QLatin1String("back"))
                QTRY_VERIFY(m_dialog.isNull());
            return;
        }
        if (action == QLatin1String("back") || action == QLatin1String("close box")) {
            // "Nein" on leaving drops the changes.
            QTRY_VERIFY(m_dialog.isNull());
            QCOMPARE(programs().state(), State::Browse);
            QCOMPARE(query(QStringLiteral("SELECT program_name||days||sequence||end_temperature FROM Programs WHERE program_id='p3'")),
                     before);
            return;
        }
        // "Nein" is a save that did not happen: the row and the typing stay, nothing follows.
        QVERIFY(!m_dialog.isNull() && m_dialog->isVisible());
        QCOMPARE(programs().state(), State::Edit);
        QCOMPARE(programs().currentIndex(), 2);
        // Neues Programm after Nein adds no row either.
        QCOMPARE(programs().recordCount(), 4);
        QCOMPARE(control->text(), typed);
        QCOMPARE(query(QStringLiteral("SELECT program_name||days||sequence||end_temperature FROM Programs WHERE program_id='p3'")),
                 before);
    }

    // After a "Nein" to the question, Esc in the edit still brings back the
    // stored value, and the dialog can be left.
    void escAfterNeinBringsBackTheStoredValue()
    {
        fourPrograms();
        answerQuestions(false);
        openDialog(2);
        // An emptied name makes Nächstes ask, and the question is answered Nein.
        type(m_dialog->DBEdit1, QString());
        click(QStringLiteral("next"));
        QCOMPARE(takeBoxes().size(), 1);
        // Esc restores the stored name in the edit.
        QTest::keyClick(m_dialog->DBEdit1, Qt::Key_Escape);
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Drei"));
        click(QStringLiteral("back"));
        // With the stored value back nothing looks wrong, so Zurück asks nothing.
        QVERIFY(boxes().isEmpty());
        QTRY_VERIFY(m_dialog.isNull());
        QCOMPARE(query(QStringLiteral("SELECT program_name FROM Programs WHERE program_id='p3'")), QStringLiteral("Drei"));
    }

    // Leaving with changes that look wrong: "Ja" stores them, "Nein" drops
    // them, "Abbrechen" stays with them; in the real box, by its buttons.
    void leavingWithFindingsAsksThreeWays_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        for (const char *action : {"back", "close box"}) {
            QTest::addRow("%s, Ja", action) << action << int(QMessageBox::Yes);
            QTest::addRow("%s, Nein", action) << action << int(QMessageBox::No);
            QTest::addRow("%s, Abbrechen", action) << action << int(QMessageBox::Cancel);
        }
    }

    void leavingWithFindingsAsksThreeWays()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        fourPrograms();
        openDialog(2);
        // From here boxes are real modal boxes, answered by clicking their buttons inside
        // whenModal.
        showRealBoxes();
        type(m_dialog->DBEdit1, QString());
        QString asked;
        // Registered before the click; it runs when the box is shown modally, records its text and
        // clicks the chosen button.
        testsupport::whenModal<QMessageBox>([&](QMessageBox *box) {
            asked = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        click(action);
        // QTRY waits until the box has been seen; the emptied name shows as „“.
        QTRY_VERIFY(asked.startsWith(QStringLiteral("Das Programm „“ hat auffällige Werte:")));
        const QString stored = query(QStringLiteral("SELECT COALESCE(program_name, 'null') FROM Programs WHERE program_id='p3'"));
        // Abbrechen keeps the dialog, the empty name and the Edit state, with nothing stored.
        if (answer == QMessageBox::Cancel) {
            QVERIFY(!m_dialog.isNull() && m_dialog->isVisible());
            QCOMPARE(m_dialog->DBEdit1->text(), QString());
            QCOMPARE(stored, QStringLiteral("Drei"));
            QCOMPARE(programs().state(), State::Edit);
            return;
        }
        QTRY_VERIFY(m_dialog.isNull());
        QCOMPARE(programs().state(), State::Browse);
        // Ja stores the emptied name as NULL; Nein keeps Drei.
        QCOMPARE(stored, answer == QMessageBox::Yes ? QStringLiteral("null") : QStringLiteral("Drei"));
    }

    void questionBeforeExport_data()
    {
        QTest::addColumn<QString>("typed");   // the sequence typed into the shown program; empty: none
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("named");
        // Program numbers are positions in the table: 1 for Eins, 2 for Zwei.
        const QString stored = QStringLiteral("Programm 2 „Zwei“:\n   • Temperatur 2 „3 0“ ist keine ganze Zahl.");
        const QString typed = QStringLiteral("Programm 1 „Eins“:\n   • Temperatur 3 „4035“ liegt nicht zwischen 5 und 90 °C.");
        QTest::newRow("a stored program, Nein") << "" << false << stored;
        QTest::newRow("a stored program, Ja") << "" << true << stored;
        // Typing that is not saved yet is checked too and listed first, in table order.
        QTest::newRow("typing not yet saved, Nein") << "20,25,4035" << false << typed + "\n\n" + stored;
        QTest::newRow("typing not yet saved, Ja") << "20,25,4035" << true << typed + "\n\n" + stored;
    }

    void questionBeforeExport()
    {
        QFETCH(QString, typed);
        QFETCH(bool, yes);
        QFETCH(QString, named);
        fourPrograms();
        // Changed behind the dataset, so refresh reloads it; the blank makes temperature 2 no
        // integer.
        execSql(m_db, QStringLiteral("UPDATE Programs SET sequence='20,3 0,30,30' WHERE program_id='p2'"));
        m_dm->dbPrograms.refresh();
        answerQuestions(yes);
        openDialog(0);
        if (!typed.isEmpty())
            type(m_dialog->DBEdit3, typed);
        click(QStringLiteral("export"));
        QVERIFY(errors().isEmpty());
        // The first box is the question over all programs that have findings.
        QCOMPARE(boxes().value(0),
                 QStringLiteral("question: Diese Programme haben auffällige Werte:\n\n%1\n\nTrotzdem exportieren?").arg(named));
        if (yes) {
            QCOMPARE(boxes().value(1), QStringLiteral("information: Aktualisierung erfolgreich."));
            QFile file(m_target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray written = file.readAll();
            // The file keeps the stored text as it is, blank included, in lines ended by CRLF.
            QVERIFY(written.contains("Temperatures2=20,3 0,30,30\r\n"));
            // With Ja the typing is saved before writing, so the file has it for program 1.
            QVERIFY(written.contains(typed.isEmpty() ? QByteArray("Temperatures1=20,25,25\r\n") : "Temperatures1=" + typed.toLatin1() + "\r\n"));
            QCOMPARE(programs().state(), State::Browse);
            return;
        }
        QCOMPARE(boxes().size(), 1);
        // Nein writes no file and leaves the cursor on row 0, with unsaved typing kept in Edit and
        // p1 unchanged in the file.
        QVERIFY(!QFile::exists(m_target));
        QCOMPARE(programs().currentIndex(), 0);
        QCOMPARE(programs().state(), typed.isEmpty() ? State::Browse : State::Edit);
        if (!typed.isEmpty())
            QCOMPARE(m_dialog->DBEdit3->text(), typed);
        QCOMPARE(query(QStringLiteral("SELECT sequence FROM Programs WHERE program_id='p1'")), QStringLiteral("20,25,25"));
    }

    void pictureFollowsTheTyping()
    {
        fourPrograms();
        openDialog(0);
        // Eins as stored: three steps and end 20. Label5 starts with the counts of days and
        // values, and Label6 holds findings, none here.
        QCOMPARE(drawn(m_dialog->Chart), QStringLiteral("20,25,25 / 20"));
        QCOMPARE(m_dialog->Label5->text().section(QStringLiteral(" ("), 0, 0), QStringLiteral("3 Tage, 3 Werte"));
        QCOMPARE(m_dialog->Label6->text(), QString());

        // Each text typed and the steps it draws: an empty item after a comma, or an item with a
        // blank inside, is drawn as "-".
        const QList<std::pair<QString, QString>> typing{{"2", "2"}, {"20,", "20,- / 20"}, {"20,3", "20,3 / 20"},
                                                        {"20,35 25", "20,- / 20"}, {"20,35,25", "20,35,25 / 20"}};
        for (const auto &[text, picture] : typing) {
            type(m_dialog->DBEdit3, text);
            // Only the steps are compared; the end part stays the same throughout.
            QCOMPARE(drawn(m_dialog->Chart).section(" / ", 0, 0), picture.section(" / ", 0, 0));
        }
        // Still three days, and "20,35,25" gives three values.
        QCOMPARE(m_dialog->Label5->text().section(QStringLiteral(" ("), 0, 0), QStringLiteral("3 Tage, 3 Werte"));
        type(m_dialog->DBEdit2, QStringLiteral("1"));
        // One day against three temperatures gives a finding at once, before any save.
        QCOMPARE(m_dialog->Label6->text(), QStringLiteral("1 Tag, aber 3 Temperaturen: je Tag gehört eine Temperatur dazu."));
        type(m_dialog->DBEdit3, QStringLiteral("20"));
        type(m_dialog->DBEdit4, QStringLiteral("95"));
        // 95 is still drawn as the end step though out of range; the finding names it.
        QCOMPARE(drawn(m_dialog->Chart), QStringLiteral("20 / 95"));
        QCOMPARE(m_dialog->Label5->text().section(QStringLiteral(" ("), 0, 0), QStringLiteral("1 Tag, 1 Wert"));
        QCOMPARE(m_dialog->Label6->text(), QStringLiteral("Die Temperatur nach Programmende 95 liegt nicht zwischen 5 und 90 °C."));

        // Another program shown: the picture is its own.
        click(QStringLiteral("next"));
        QCOMPARE(programs().currentIndex(), 1);
        // Zwei's own steps and end, and no findings.
        QCOMPARE(drawn(m_dialog->Chart), QStringLiteral("20,30,30,30 / 25"));
        QCOMPARE(m_dialog->Label6->text(), QString());
        // Painting the chart gives an image.
        QVERIFY(!m_dialog->Chart->grab().isNull());
    }

    // The explanation beside the picture and every finding can be read whole,
    // whatever the font: wrapped to the column's width, scrolled to when the
    // column is too short.
    void everyFindingIsReadableWhateverTheFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("the forms' font") << "Tahoma" << 13;
        QTest::newRow("a wide font") << "DejaVu Sans" << 19;
        QTest::newRow("a very large font") << "DejaVu Sans" << 30;
    }

    void everyFindingIsReadableWhateverTheFont()
    {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        fourPrograms();
        openDialog(0);
        // The font is set on the dialog, and its labels inherit it.
        QFont font(family);
        font.setPixelSize(pixelSize);
        m_dialog->setFont(font);
        type(m_dialog->DBEdit2, QStringLiteral("999"));
        type(m_dialog->DBEdit3, QStringLiteral("20,95"));
        type(m_dialog->DBEdit4, QStringLiteral("95"));
        // Lets the layout changes from the new font take effect before sizes are read.
        QCoreApplication::processEvents();
        const QStringList findings{"Die Anzahl der Tage 999 liegt nicht zwischen 1 und 365.",
                                   "Temperatur 2 „95“ liegt nicht zwischen 5 und 90 °C.",
                                   "Die Temperatur nach Programmende 95 liegt nicht zwischen 5 und 90 °C."};
        // Label6 lists the findings one per line: days, then temperatures, then end temperature.
        QCOMPARE(m_dialog->Label6->text().split(QLatin1Char('\n')), findings);
        QScrollArea *notes = m_dialog->Notes;
        const QWidget *column = notes->widget();
        for (QLabel *label : {m_dialog->Label5, m_dialog->Label6}) {
            QVERIFY(label->isVisible());
            // Whole inside its label, and the label inside the column.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(label->objectName()).arg(label->height()).arg(label->heightForWidth(label->width()))));
            QVERIFY(column->rect().contains(label->geometry()));
        }
        // Nothing cut at the right, and the column's end can be scrolled to.
        QVERIFY(column->width() <= notes->viewport()->width());
        QVERIFY2(column->height() <= notes->viewport()->height() + notes->verticalScrollBar()->maximum(),
                 qPrintable(QStringLiteral("%1 > %2 + %3").arg(column->height()).arg(notes->viewport()->height()).arg(notes->verticalScrollBar()->maximum())));
        // The column stays beside the picture, above the buttons.
        QVERIFY(notes->geometry().bottom() < m_dialog->SpeedButton6->geometry().top());
    }

    void overviewMakesTheChosenProgramCurrent()
    {
        fourPrograms();
        // Days 0 is out of range, which gives Vier a finding in the list.
        execSql(m_db, QStringLiteral("UPDATE Programs SET days=0 WHERE program_id='p4'"));
        m_dm->dbPrograms.refresh();
        openDialog(0);
        QStringList listed;
        testsupport::whenModal<programs::ProgramsOverview>([&](programs::ProgramsOverview *overview) {
            programs::ProgramTable *table = overview->table;
            // Every cell of every row, joined by '|', kept for the comparison after the overview
            // closes.
            for (int row = 0; row < table->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columnCount(); ++column)
                    cells << table->item(row, column)->text();
                listed << cells.join('|');
            }
            table->selectRow(3);
            // Selecting row 3 and clicking the show button make Vier current in the editor.
            QTest::mouseClick(overview->showButton, Qt::LeftButton);
        });
        click(QStringLiteral("overview"));
        // Columns are name, days, number of temperatures, "ja" for status 1, and the finding or
        // "keine".
        QCOMPARE(listed, (QStringList{"Eins|3|3||keine", "Zwei|4|4|ja|keine", "Drei|5|5||keine",
                                      "Vier|0|6|ja|Die Anzahl der Tage 0 liegt nicht zwischen 1 und 365."}));
        QCOMPARE(programs().currentIndex(), 3);
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Vier"));
        QVERIFY(shownLocked());
        QVERIFY(boxes().isEmpty());
    }

    void readingTheStickTakesInOnlyThePicked()
    {
        fourPrograms();
        QFile file(m_target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The format the reader takes: a [ProgramMode] section with Entries and, for each program
        // N, LineN, DurationN, TemperaturesN and EndTempN, in lines ended by CRLF.
        file.write("[ProgramMode]\r\nEntries=3\r\nLine1=Eins\r\nDuration1=3\r\nTemperatures1=20,25,25\r\nEndTemp1=20\r\n"
                   "Line2=Zwei\r\nDuration2=4\r\nTemperatures2=20,35\r\nEndTemp2=25\r\n"
                   "Line3=Anhydrit\r\nDuration3=7\r\nTemperatures3=20,25,30\r\nEndTemp3=20\r\n");
        file.close();
        openDialog(0);
        QStringList listed;
        bool sameCheckable = true;
        testsupport::whenModal<programs::DevicePrograms>([&](programs::DevicePrograms *dialog) {
            programs::ProgramTable *table = dialog->table;
            // Column 0 holds the name and column 3 the match with the stored programs.
            for (int row = 0; row < table->rowCount(); ++row)
                listed << table->item(row, 0)->text() + '|' + table->item(row, 3)->text();
            sameCheckable = table->item(0, 0)->flags() & Qt::ItemIsUserCheckable;
            // Only Anhydrit is checked here, so one program is taken in.
            table->item(2, 0)->setCheckState(Qt::Checked);
            QTest::mouseClick(dialog->takeButton, Qt::LeftButton);
        });
        click(QStringLiteral("read"));
        // Eins equals its stored row, Zwei has other values, and Anhydrit is not stored.
        QCOMPARE(listed, (QStringList{"Eins|gleich", "Zwei|abweichend", "Anhydrit|neu"}));
        QVERIFY2(!sameCheckable, "a program equal to a stored one cannot be picked");
        // One program picked, one taken in.
        QCOMPARE(boxes(), QStringList{"information: 1 von 1 Programmen übernommen."});
        QCOMPARE(programColumn(QStringLiteral("program_name")),
                 QStringLiteral("Eins,Zwei,Drei,Vier,Anhydrit"));
        // Stored as read, with a null status, so it is unlocked.
        QCOMPARE(query(QStringLiteral("SELECT days||'|'||sequence||'|'||COALESCE(CAST(program_status AS TEXT),'-')||'|'||end_temperature "
                                      "FROM Programs WHERE program_name='Anhydrit'")),
                 QStringLiteral("7|20,25,30|-|20"));
        // The program taken in becomes current.
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Anhydrit"));
        QVERIFY(!shownLocked());
    }

    // A stick copied into a folder: the folder's own program file is read,
    // whatever the case of its name; a folder without one sends the reading
    // to its drive's root, where the export writes it, and the message names
    // the file looked for.
    void readingFromAChosenFolder_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("the file as the export writes it") << "TARVENIK.PRG";
        QTest::newRow("the name in small letters") << "tarvenik.prg";
        QTest::newRow("no file in the folder") << "";
    }

    void readingFromAChosenFolder()
    {
        QFETCH(QString, fileName);
        fourPrograms();
        // The folder Stick2 inside its own temporary directory is the folder chosen.
        QTemporaryDir stick;
        QDir(stick.path()).mkpath(QStringLiteral("Stick2"));
        const QString folder = stick.filePath(QStringLiteral("Stick2"));
        if (!fileName.isEmpty()) {
            QFile file(QDir(folder).filePath(fileName));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[ProgramMode]\r\nEntries=1\r\nLine1=Kopie\r\nDuration1=2\r\nTemperatures1=20\r\nEndTemp1=20\r\n");
        }
        openDialog(0);
        QList<programs::ProgramFileUse> uses;
        // This prompt resolves the file for the folder with programFileOf and records each use it
        // is asked for.
        m_dialog->setProgramFilePrompt([&](QWidget *, programs::ProgramFileUse use) {
            uses << use;
            return programs::programFileOf(folder, use);
        });
        QStringList listed;
        testsupport::whenModal<programs::DevicePrograms>([&](programs::DevicePrograms *dialog) {
            for (int row = 0; row < dialog->table->rowCount(); ++row)
                listed << dialog->table->item(row, 0)->text();
            // Abbrechen closes the list without taking anything in.
            QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
        });
        click(QStringLiteral("read"));
        // Reading asks the prompt once, and only for reading.
        QCOMPARE(uses, QList<programs::ProgramFileUse>{programs::ProgramFileUse::Read});
        if (fileName.isEmpty()) {
            // With no file in the folder, the reading goes to TARVENIK.PRG at the drive's root,
            // and the error box names that path.
            const QString root = QDir::toNativeSeparators(platform::volumeRoot(folder) + QStringLiteral("TARVENIK.PRG"));
            const QStringList shown = takeBoxes();
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().startsWith(QStringLiteral("error: %1 kann nicht gelesen werden").arg(root)), qPrintable(shown.first()));
            QVERIFY(listed.isEmpty());
        } else {
            QCOMPARE(listed, QStringList{"Kopie"});
            QVERIFY(takeBoxes().isEmpty());
        }
    }

    void readingADamagedStickStoresNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // A count over 1000 is refused before any program is read.
        QTest::newRow("hostile count") << QByteArray("[ProgramMode]\r\nEntries=1000000\r\n")
                                       << "Entries „1000000“ ist keine Programmanzahl zwischen 0 und 1000.";
        QTest::newRow("no section") << QByteArray("Line1=A\r\n") << "Die Datei hat keinen Abschnitt [ProgramMode].";
        QTest::newRow("no file") << QByteArray() << "";
    }

    void readingADamagedStickStoresNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        fourPrograms();
        // For "no file" nothing is written, so the target does not exist.
        if (!content.isEmpty()) {
            QFile file(m_target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        openDialog(0);
        click(QStringLiteral("read"));
        const QStringList shown = takeBoxes();
        QCOMPARE(shown.size(), 1);
        // The box names the file first and ends with the reason; for "no file" the empty reason
        // fits any ending, so only the path is checked.
        QVERIFY2(shown.first().startsWith("error: " + QDir::toNativeSeparators(m_target)) && shown.first().endsWith(message),
                 qPrintable(shown.first()));
        // Nothing is stored, and the cursor stays on the first row.
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("4"));
        QCOMPARE(programs().currentIndex(), 0);
    }
};

TARV_TEST_MAIN(TestProgramsDialog)
#include "test_programs_dialog.moc"
