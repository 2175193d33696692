// The company settings editor on a real data module: storing, moving, Esc, keys, failures, scrolling.
#include "core/data/data_module.h"
#include "core/protocol/protocol_report.h"
#include "settings/settings_dialog.h"
#include "core/schema/schema.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "widgets/db_ctrl_grid.h"
#include "tests/support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

const QString valueOf = QStringLiteral("SELECT settings_value FROM Settings WHERE setting_id='%1'");

} // namespace

class TestSettingsDialog : public testsupport::GuiTestBase {
    Q_OBJECT
protected:
    void setUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_db = testsupport::makeDatabase(*m_dir);
        testsupport::execSql(m_db, QStringLiteral(
            "UPDATE Settings SET settings_value='Alte Firma' WHERE setting_id='company.name';"
            "UPDATE Settings SET settings_value='Alte Straße 1' WHERE setting_id='company.address';"
            "UPDATE Settings SET settings_value='0123 456' WHERE setting_id='company.phone';"
            "UPDATE Settings SET settings_value='alt@example.com' WHERE setting_id='company.email';"));
    }

    void tearDown() override
    {
        // Dialogs go before the data module they are bound to.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (qobject_cast<Tfrm_setting *>(w))
                delete w;
        }
        m_dm.reset();
    }

private slots:
    void showsEverySettingInOrder()
    {
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Einstellungen Firma"));
        QCOMPARE(grid->rowCount(), 4);
        QStringList captions;
        QStringList values;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(grid->panel(i)->isVisible());
            captions.append(grid->panelText(i)->text());
            values.append(grid->panelEdit(i)->text());
        }
        QCOMPARE(captions, (QStringList{"Firmenname", "Adresse", "Telefon", "E-Mail"}));
        QCOMPARE(values, (QStringList{"Alte Firma", "Alte Straße 1", "0123 456", "alt@example.com"}));
        QVERIFY(!grid->scrollBar()->isEnabled());   // four rows fit on one page
        QCOMPARE(grid->panelEdit(0)->maxLength(), 1200);
        QCOMPARE(grid->panel(0)->size(), QSize(774 - grid->scrollBar()->width(), 120));
    }

    void zurueckStoresTheValueForTheNextProtocol()
    {
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(3), Qt::LeftButton);
        QCOMPARE(dm.dbPostavke.currentIndex(), 3);
        QLineEdit *email = grid->panelEdit(3);
        QCOMPARE(QApplication::focusWidget(), email);
        email->selectAll();
        QTest::keyClicks(email, QStringLiteral("buero@example.com"));
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.email")), QStringLiteral("alt@example.com"));

        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(errors().isEmpty());
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.email")), QStringLiteral("buero@example.com"));
        QCOMPARE(core::protocol::readCompanyTexts(dm.dbPostavke).email, QStringLiteral("buero@example.com"));
    }

    void movingToAnotherPanelStoresTheChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click into the next panel") << "click";
        QTest::newRow("Tab past the value edit") << "tab";
        QTest::newRow("arrow key in the value edit") << "down";
    }

    void movingToAnotherPanelStoresTheChange()
    {
        QFETCH(QString, how);
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(0), Qt::LeftButton);
        QLineEdit *name = grid->panelEdit(0);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Neue Firma"));
        if (how == "click")
            QTest::mouseClick(grid->panelEdit(1), Qt::LeftButton);
        else
            QTest::keyClick(name, how == "tab" ? Qt::Key_Tab : Qt::Key_Down);

        QCOMPARE(dm.dbPostavke.currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), grid->panelEdit(1));
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.name")), QStringLiteral("Neue Firma"));

        // Esc in the address panel does not bring the old name back.
        QTest::keyClick(grid->panelEdit(1), Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QCOMPARE(grid->panelEdit(0)->text(), QStringLiteral("Neue Firma"));
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.name")), QStringLiteral("Neue Firma"));
        QVERIFY(errors().isEmpty());
    }

    void escRestoresTheStoredValue_data()
    {
        QTest::addColumn<bool>("onGrid");
        QTest::newRow("Esc in the value edit") << false;
        QTest::newRow("Esc on the grid") << true;
    }

    void escRestoresTheStoredValue()
    {
        QFETCH(bool, onGrid);
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(1), Qt::LeftButton);
        QLineEdit *address = grid->panelEdit(1);
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("Irgendwo 9"));
        QVERIFY(dm.dbPostavke.isEditing());
        if (onGrid) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Escape);
        } else {
            QTest::keyClick(address, Qt::Key_Escape);
        }
        QVERIFY(!dm.dbPostavke.isEditing());
        QCOMPARE(grid->panelEdit(1)->text(), QStringLiteral("Alte Straße 1"));
        QVERIFY(dialog->isVisible());

        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.address")), QStringLiteral("Alte Straße 1"));
    }

    void keysAddOrRemoveNoSetting_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier);
    }

    void keysAddOrRemoveNoSetting()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        grid->setFocus();
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dm.dbPostavke.recordCount(), 4);
        QCOMPARE(dm.dbPostavke.state(), core::TableObject::State::Browse);
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM Settings")), QStringLiteral("4"));
        QCOMPARE(grid->panelEdit(0)->text(), QStringLiteral("Alte Firma"));
    }

    void openingAgainShowsTheStoredValues()
    {
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> first = open(dm);
        QTest::mouseClick(first->DBCtrlGrid1->panelEdit(2), Qt::LeftButton);
        QLineEdit *phone = first->DBCtrlGrid1->panelEdit(2);
        phone->selectAll();
        QTest::keyClicks(phone, QStringLiteral("+49 1"));
        QTest::mouseClick(first->Button1, Qt::LeftButton);
        QTRY_VERIFY(first.isNull());

        // The protocol editor's look-ups in between leave every setting listed.
        core::protocol::readCompanyTexts(dm.dbPostavke);

        QPointer<Tfrm_setting> second = open(dm);
        QCOMPARE(second->DBCtrlGrid1->panelEdit(2)->text(), QStringLiteral("+49 1"));
        QStringList captions;
        for (int i = 0; i < 4; ++i)
            captions.append(second->DBCtrlGrid1->panel(i)->isVisible() ? second->DBCtrlGrid1->panelText(i)->text() : QString());
        QCOMPARE(captions, (QStringList{"Firmenname", "Adresse", "Telefon", "E-Mail"}));
    }

    void aFailedPostKeepsTheDialogOpen()
    {
        testsupport::refuseWrites(m_db, QStringLiteral("Settings"), QStringLiteral("UPDATE"), QStringLiteral("Datenbank schreibgeschützt"),
                                  QStringLiteral("NEW.settings_value = 'gesperrt'"));
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(0), Qt::LeftButton);
        QLineEdit *name = grid->panelEdit(0);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("gesperrt"));

        // Moving away fails: the current panel stays, the change stays pending.
        QTest::mouseClick(grid->panelEdit(2), Qt::LeftButton);
        QCOMPARE(errors().size(), 1);
        QVERIFY(errors().first().contains(QStringLiteral("Datenbank schreibgeschützt")));
        QCOMPARE(dm.dbPostavke.currentIndex(), 0);
        QVERIFY(dm.dbPostavke.isEditing());
        QCOMPARE(grid->panelEdit(0)->text(), QStringLiteral("gesperrt"));

        // "Zurück" fails as well and the dialog stays open.
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QCOMPARE(errors().size(), 2);
        QTest::qWait(50);
        QVERIFY(!dialog.isNull());
        QVERIFY(dialog->isVisible());
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.name")), QStringLiteral("Alte Firma"));

        // After Esc the dialog closes without writing.
        QTest::keyClick(grid->panelEdit(0), Qt::Key_Escape);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(takeErrors().size(), 2);
    }

    void moreRowsThanPanelsScroll()
    {
        testsupport::LogDatabaseBuilder(m_db)
            .row(core::schema::settings(), {{"setting_id", "extra.a"}, {"settings_name", "Zusatz A"}, {"settings_order", 5}, {"settings_value", "a"}})
            .row(core::schema::settings(), {{"setting_id", "extra.b"}, {"settings_name", "Zusatz B"}, {"settings_order", 6}, {"settings_value", "b"}});
        core::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;
        QVERIFY(grid->scrollBar()->isEnabled());
        QCOMPARE(grid->scrollBar()->maximum(), 2);

        // Tab past the last visible panel brings the next row into view.
        QTest::mouseClick(grid->panelEdit(3), Qt::LeftButton);
        QTest::keyClick(grid->panelEdit(3), Qt::Key_Tab);
        QCOMPARE(dm.dbPostavke.currentIndex(), 4);
        QCOMPARE(grid->topRow(), 1);
        QCOMPARE(grid->panelText(3)->text(), QStringLiteral("Zusatz A"));
        QCOMPARE(QApplication::focusWidget(), grid->panelEdit(3));

        // Scrolling the current row out of sight moves to the nearest row in
        // sight and stores the change first.
        QLineEdit *a = grid->panelEdit(3);
        a->selectAll();
        QTest::keyClicks(a, QStringLiteral("aa"));
        grid->scrollBar()->setValue(0);
        QCOMPARE(grid->topRow(), 0);
        QCOMPARE(dm.dbPostavke.currentIndex(), 3);
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("extra.a")), QStringLiteral("aa"));
        QVERIFY(errors().isEmpty());
    }

private:
    core::TDM &openDatabase()
    {
        m_dm = std::make_unique<core::TDM>();
        m_dm->openDatabase(m_db);
        return *m_dm;
    }

    QPointer<Tfrm_setting> open(core::TDM &dm)
    {
        auto *dialog = new Tfrm_setting(dm);
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("settings dialog not active");
        return dialog;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    std::unique_ptr<core::TDM> m_dm;
};

TARV_TEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
