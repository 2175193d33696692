// The program editor on real widgets over a real database: lock rule, saving, new programs, export.
#include "core/data/data_module.h"
#include "programs/programs_dialog.h"
#include "tests/common/test_support.h"
#include "tests/programs/message_boxes.h"
#include "widgets/db_edit.h"
#include "widgets/error_handler.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using testsupport::execSql;
using State = core::TableObject::State;

class TestProgramsDialog : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;
    QString m_target;
    std::unique_ptr<core::TDM> m_dm;
    QPointer<Tfrm_programs> m_dialog;
    QStringList m_errors;   // what the default error handler showed

    core::TableObject &programs() { return m_dm->dbPrograms; }
    QString query(const QString &sql) { return testsupport::querySingle(m_db, sql); }
    QString currentName() { return programs().text(QStringLiteral("program_name")); }

    void openDatabase(const QString &sql)
    {
        execSql(m_db, sql);
        m_dm = std::make_unique<core::TDM>();
        m_dm->openDatabase(m_db);
    }

    // Eins (status null), Zwei (locked), Drei (status 0), Vier (locked).
    void fourPrograms()
    {
        openDatabase(QStringLiteral("INSERT INTO Programs VALUES ('p1','Eins',3,'20,25',NULL,20),"
                                    "('p2','Zwei',4,'20,30',1,25),('p3','Drei',5,'20',0,20),('p4','Vier',6,'25',1,22);"));
    }

    // The editor as the main window opens it, on the row that is current.
    Tfrm_programs *openDialog(int row = 0)
    {
        if (!programs().isEmpty())
            programs().moveTo(row);
        m_dialog = new Tfrm_programs(*m_dm);
        m_dialog->setProgramFilePrompt([this](QWidget *) { return m_target; });
        m_dialog->show();
        m_dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(m_dialog))
            qWarning("the dialog did not become active");
        return m_dialog;
    }

    // Typing replaces the edit's whole text, as a user selecting it first does.
    void type(widgets::DBEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text)   // key by key, umlauts included
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QToolButton *button(const QString &which)
    {
        const QHash<QString, QToolButton *> buttons{{"prior", m_dialog->SpeedButton1}, {"next", m_dialog->SpeedButton2},
                                                    {"delete", m_dialog->SpeedButton3}, {"export", m_dialog->SpeedButton4},
                                                    {"new", m_dialog->SpeedButton5}};
        return buttons.value(which);
    }

    void click(const QString &which)
    {
        if (which == QLatin1String("back"))
            QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);
        else if (which == QLatin1String("close box"))
            m_dialog->close();
        else
            QTest::mouseClick(button(which), Qt::LeftButton);
    }

    // The lock rule as the user sees it; fails when the controls disagree.
    bool shownLocked()
    {
        const bool locked = !m_dialog->DBEdit2->isEnabled();
        if (m_dialog->DBEdit3->isEnabled() == locked || m_dialog->DBEdit4->isEnabled() == locked
            || m_dialog->SpeedButton3->isVisibleTo(m_dialog) == locked || !m_dialog->DBEdit1->isEnabled())
            qFatal("the lock rule is applied to only some controls");
        return locked;
    }

private slots:
    void initTestCase()
    {
        testsupport::useGermanSettings();
        widgets::setErrorBoxHook([this](const QString &text) { m_errors << text; });
    }

    void init()
    {
        m_errors.clear();
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_db = testsupport::makeDatabase(m_dir);
        m_target = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        QFile::remove(m_target);
    }

    void cleanup()
    {
        delete m_dialog;
        m_dm.reset();
    }

    void controls()
    {
        fourPrograms();
        openDialog();
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Programme"));
        QCOMPARE(m_dialog->size(), QSize(794, 444));
        QCOMPARE(QApplication::focusWidget(), m_dialog->Button1);
        QTest::keyClick(m_dialog->Button1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_dialog->DBEdit1);
        QTest::keyClick(m_dialog->DBEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_dialog->DBEdit2);
        QCOMPARE(m_dialog->DBEdit1->maxLength(), 50);
        QCOMPARE(m_dialog->DBEdit3->maxLength(), 500);
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Eins"));
        for (const char *which : {"prior", "delete", "export", "new", "next"}) {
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
        QTest::newRow("Nächstes at the last row stays there") << 3 << "next" << "Vier" << true;
        QTest::newRow("Löschen leaves the locked neighbour current") << 2 << "delete" << "Vier" << true;
        QTest::newRow("Export leaves the last program current") << 0 << "export" << "Vier" << true;
    }

    void lockRule()
    {
        QFETCH(int, startRow);
        QFETCH(QString, action);
        QFETCH(QString, name);
        QFETCH(bool, locked);
        fourPrograms();
        MessageBoxes boxes;
        openDialog(startRow);
        if (!action.isEmpty())
            click(action);
        QCOMPARE(currentName(), name);
        QCOMPARE(m_dialog->DBEdit1->text(), name);
        QCOMPARE(shownLocked(), locked);
        QVERIFY(m_errors.isEmpty());
    }

    void deleteRemovesTheRowAndItsPendingChanges()
    {
        fourPrograms();
        openDialog(2);
        type(m_dialog->DBEdit1, QStringLiteral("Drei geändert"));
        click(QStringLiteral("delete"));
        QCOMPARE(query(QStringLiteral("SELECT group_concat(program_id) FROM Programs")), QStringLiteral("p1,p2,p4"));
        QCOMPARE(programs().state(), State::Browse);
        QVERIFY(m_errors.isEmpty());
    }

    void newProgramWithItsDefaults()
    {
        fourPrograms();
        openDialog(1);
        QVERIFY(shownLocked());
        click(QStringLiteral("new"));
        QCOMPARE(programs().state(), State::Insert);
        QVERIFY(m_dialog->DBEdit2->isEnabled() && m_dialog->DBEdit3->isEnabled() && m_dialog->DBEdit4->isEnabled());
        QVERIFY2(!m_dialog->SpeedButton3->isVisibleTo(m_dialog), "the visibility of Löschen stays as it was");
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Neues Aufheizprogramm"));
        QCOMPARE(m_dialog->DBEdit2->text(), QString());
        QCOMPARE(m_dialog->DBEdit4->text(), QStringLiteral("25"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("4"));

        click(QStringLiteral("next"));
        QCOMPARE(programs().state(), State::Browse);
        QCOMPARE(programs().currentIndex(), 4);
        QCOMPARE(query(QStringLiteral("SELECT program_name || '|' || ifnull(days,'null') || '|' || ifnull(sequence,'null') || '|' "
                                      "|| ifnull(program_status,'null') || '|' || end_temperature FROM Programs WHERE rowid=5")),
                 QStringLiteral("Neues Aufheizprogramm|null|null|null|25"));
        const QString id = query(QStringLiteral("SELECT program_id FROM Programs WHERE rowid=5"));
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(id).hasMatch(),
                 qPrintable(id));
        QVERIFY(!shownLocked());
    }

    void newProgramTwiceStoresTheFirst()
    {
        fourPrograms();
        openDialog();
        click(QStringLiteral("new"));
        click(QStringLiteral("new"));
        QCOMPARE(programs().state(), State::Insert);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs WHERE program_name='Neues Aufheizprogramm'")), QStringLiteral("1"));
        const QString firstId = query(QStringLiteral("SELECT program_id FROM Programs WHERE rowid=5"));
        QVERIFY(programs().text(QStringLiteral("program_id")) != firstId);
    }

    void deleteOnAnUnsavedNewRowDiscardsIt()
    {
        fourPrograms();
        openDialog(2);
        click(QStringLiteral("new"));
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
        QTest::newRow("name, Vorheriges at the first row: stored, cursor stays") << 0 << "DBEdit1" << "Eins neu" << "prior" << "Eins neu" << 0;
        QTest::newRow("days, Nächstes: stored, cursor moves") << 0 << "DBEdit2" << "12" << "next" << "12" << 1;
        QTest::newRow("sequence, Nächstes") << 0 << "DBEdit3" << "20,22,24" << "next" << "20,22,24" << 1;
        QTest::newRow("negative end temperature") << 0 << "DBEdit4" << "-5" << "next" << "-5" << 1;
        QTest::newRow("emptied end temperature is stored empty") << 0 << "DBEdit4" << "" << "next" << "null" << 1;
        QTest::newRow("name of a locked program") << 1 << "DBEdit1" << "Zwei neu" << "prior" << "Zwei neu" << 0;
        QTest::newRow("Zurück stores and closes") << 0 << "DBEdit1" << "Eins neu" << "back" << "Eins neu" << 0;
        QTest::newRow("the close box stores and closes") << 0 << "DBEdit2" << "9" << "close box" << "9" << 0;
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
        MessageBoxes boxes;
        openDialog(startRow);
        auto *control = m_dialog->findChild<widgets::DBEdit *>(edit);
        type(control, typed);
        QCOMPARE(programs().state(), State::Edit);
        click(action);
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(programs().state(), State::Browse);
        QCOMPARE(programs().currentIndex(), rowAfter);
        QCOMPARE(query(QStringLiteral("SELECT ifnull(%1,'null') FROM Programs WHERE program_id='p%2'")
                           .arg(control->dataField()).arg(startRow + 1)),
                 stored);
        if (action == QLatin1String("back") || action == QLatin1String("close box"))
            QTRY_VERIFY(m_dialog.isNull());
        if (action == QLatin1String("export"))
            QCOMPARE(boxes.seen, QStringList{QStringLiteral("information: Aktualisierung erfolgreich.")});
    }

    void refusedSaveKeepsTheDialogOnTheRow_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("Programme sind gesperrt.");
        for (const char *action : {"prior", "next", "new", "back", "close box"})
            QTest::addRow("database refuses, %s", action) << "DBEdit1" << "Drei neu" << action << refused;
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
        execSql(m_db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Programs "
                                     "BEGIN SELECT RAISE(ABORT, 'Programme sind gesperrt'); END;"));
        openDialog(2);
        auto *control = m_dialog->findChild<widgets::DBEdit *>(edit);
        type(control, typed);
        click(action);
        QCOMPARE(m_errors, QStringList{message});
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
        execSql(m_db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Programs "
                                     "BEGIN SELECT RAISE(ABORT, 'Programme sind gesperrt'); END;"));
        MessageBoxes shown;
        openDialog(2);
        type(m_dialog->DBEdit1, QStringLiteral("Drei neu"));
        click(QStringLiteral("export"));
        QCOMPARE(shown.seen, QStringList{QStringLiteral("error: Programme sind gesperrt")});
        QVERIFY(m_errors.isEmpty());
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
        QTest::newRow("refused: error box with the reason, no success")
            << "TarvLogs.db-journal" << QStringList{"error: Unable to write to %1. It belongs to the open database."} << false;
    }

    void exportFromTheEditor()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, boxes);
        QFETCH(bool, written);
        fourPrograms();
        MessageBoxes shown;
        openDialog();
        m_target = target.isEmpty() ? QString() : m_dir.filePath(target);
        click(QStringLiteral("export"));
        QCOMPARE(shown.seen.join('\n'), boxes.join('\n').replace(QStringLiteral("%1"), QDir::toNativeSeparators(m_target)));
        QCOMPARE(QFile::exists(m_target), written);
        QVERIFY(m_errors.isEmpty());
        if (written)
            QVERIFY(QFile(m_target).size() > 0);
    }

    void emptyTableWaitsForNewProgram()
    {
        openDatabase(QString());
        MessageBoxes shown;
        openDialog();
        QVERIFY(m_dialog->DBEdit1->isReadOnly());
        QTest::keyClicks(m_dialog->DBEdit1, QStringLiteral("abc"));
        QCOMPARE(programs().state(), State::Browse);
        QCOMPARE(programs().recordCount(), 0);

        click(QStringLiteral("delete"));
        QCOMPARE(m_errors, QStringList{QStringLiteral("Cannot perform this operation on an empty dataset.")});

        click(QStringLiteral("new"));
        QVERIFY(!m_dialog->DBEdit1->isReadOnly() && !m_dialog->DBEdit2->isReadOnly());
        type(m_dialog->DBEdit2, QStringLiteral("7"));
        click(QStringLiteral("delete"));
        QCOMPARE(programs().recordCount(), 0);
        QVERIFY(m_dialog->DBEdit1->isReadOnly());
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM Programs")), QStringLiteral("0"));

        click(QStringLiteral("export"));
        QCOMPARE(shown.seen, QStringList{QStringLiteral("information: Aktualisierung erfolgreich.")});
    }
};

QTEST_MAIN(TestProgramsDialog)
#include "test_programs_dialog.moc"
