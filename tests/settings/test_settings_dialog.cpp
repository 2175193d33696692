// The company settings editor on a real data module: storing, moving, Esc, keys, failures, scrolling.
#include "core/data/data_module.h"
#include "core/logs/company_logo.h"
#include "core/protocol/protocol_report.h"
#include "settings/reference_values_dialog.h"
#include "settings/settings_dialog.h"
#include "core/schema/schema.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "widgets/db_ctrl_grid.h"
#include "tests/support/test_main.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

namespace {

// Query template for one setting's value; arg puts the setting_id in place of %1.
const QString valueOf = QStringLiteral("SELECT settings_value FROM Settings WHERE setting_id='%1'");

} // namespace

// Each test opens a fresh data module on a fresh database file and opens one or more settings
// dialogs on it; tearDown removes the dialogs before the module.
class TestSettingsDialog : public testsupport::GuiTestBase {
    Q_OBJECT
protected:
    // Each test gets a new folder and database, and the four company settings get known old values
    // that the tests compare against.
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
        // Only settings dialogs are deleted; the QPointer each test holds becomes null with them.
        for (QWidget *w : windows) {
            if (qobject_cast<Tfrm_setting *>(w))
                delete w;
        }
        m_dm.reset();
    }

    // A picture file of the given size and format in the test's folder.
    QString pictureFile(const QString &name, QSize size, const char *format)
    {
        // An RGB32 picture filled with one colour; an empty string comes back if saving in the
        // format fails.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = m_dir->filePath(name);
        if (!picture.save(path, format))
            return {};
        return path;
    }

    void chooseLogo(Tfrm_setting *dialog, const QString &path)
    {
        // The file question is replaced, so the click runs the dialog's own choose path with the
        // given file and no file dialog opens.
        dialog->askLogoFile = [path](QWidget *) { return std::optional<QString>(path); };
        QTest::mouseClick(dialog->LogoChoose, Qt::LeftButton);
    }

private slots:
    // A logo chosen is kept in the database and printed; removing it takes it away.
    void aLogoIsChosenAndRemoved()
    {
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        QCOMPARE(dialog->LogoState->text(), QStringLiteral("Kein Firmenlogo"));
        QVERIFY(!dialog->LogoRemove->isEnabled());
        const QString path = pictureFile(QStringLiteral("logo.png"), QSize(300, 100), "PNG");
        chooseLogo(dialog, path);
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join('\n')));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The stored bytes equal the file's bytes: the PNG is kept as it was chosen, not encoded
        // again.
        QCOMPARE(core::logs::storedLogo(dm.con), file.readAll());
        QCOMPARE(dialog->LogoState->text(),
                 QStringLiteral("Firmenlogo: 300 × 100 Pixel"));
        QTest::mouseClick(dialog->LogoRemove, Qt::LeftButton);
        QVERIFY(core::logs::storedLogo(dm.con).isEmpty());
        QCOMPARE(dialog->LogoState->text(), QStringLiteral("Kein Firmenlogo"));
        // After removal the remove button is off again, just as before any logo.
        QVERIFY(!dialog->LogoRemove->isEnabled());
    }

    // A file from before the logo gets its table when opened, and takes a logo.
    void anOlderFileTakesALogo()
    {
        // Dropping CompanyLogo stands for a file from before the logo; opening it must create the
        // table, so logoUnavailable stays empty.
        testsupport::execSql(m_db, QStringLiteral("DROP TABLE CompanyLogo;"));
        core::data::TDM &dm = openDatabase();
        QVERIFY(dm.logoUnavailable().isEmpty());
        QPointer<Tfrm_setting> dialog = open(dm);
        chooseLogo(dialog, pictureFile(QStringLiteral("logo.jpg"), QSize(64, 32), "JPEG"));
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join('\n')));
        // The JPEG is stored and decodes to its 64 × 32 pixels.
        QCOMPARE(QImage::fromData(core::logs::storedLogo(dm.con)).size(), QSize(64, 32));
    }

    // Columns: file name, picture size, format to save in, and the exact message expected; an
    // empty format writes a text file, and "noise" writes random pixels.
    void aLogoOutOfBoundsIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QString>("told");
        // 2001 is one pixel over the 2000 bound in width while the height stays small, so only
        // width is tested.
        QTest::newRow("too many pixels") << "breit.png" << QSize(2001, 10) << QByteArray("PNG")
                                         << "Das Logo „breit.png“ ist 2001 × 10 Pixel groß; erlaubt sind höchstens 2000 × 2000 Pixel.";
        QTest::newRow("not PNG or JPEG") << "logo.bmp" << QSize(20, 10) << QByteArray("BMP")
                                         << "„logo.bmp“ ist kein Bild im Format PNG oder JPEG.";
        QTest::newRow("no picture") << "logo.png" << QSize() << QByteArray()
                                    << "„logo.png“ ist kein Bild im Format PNG oder JPEG.";
        // A million pixels of noise as PNG stay above 1 MB, which trips the size bound and not the
        // pixel bound.
        QTest::newRow("larger than 1 MB") << "gross.png" << QSize(1000, 1000) << QByteArray("noise")
                                          << "Das Logo „gross.png“ ist größer als 1 MB; bitte eine kleinere Datei wählen.";
    }

    // A file beyond the bounds is refused with its cause; the logo before stays.
    void aLogoOutOfBoundsIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);
        QFETCH(QString, told);
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        // A valid logo is stored first, so the refusal can be checked to leave it in place.
        chooseLogo(dialog, pictureFile(QStringLiteral("vorher.jpg"), QSize(40, 20), "JPEG"));
        QVERIFY2(errors().isEmpty(), qPrintable(errors().join('\n')));
        const QByteArray before = core::logs::storedLogo(dm.con);
        QVERIFY(!before.isEmpty());

        QString path = m_dir->filePath(name);
        if (format == "noise") {
            // Pixels that do not compress: a PNG well above the bound.
            QImage picture(size, QImage::Format_RGB32);
            // A fixed seed gives the same picture on every run; each pixel is one linear
            // congruential step, shifted right by 8 to keep its upper bits.
            quint32 seed = 1;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    picture.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
            QVERIFY(picture.save(path, "PNG"));
        } else if (format.isEmpty()) {
            // The "no picture" row writes plain text under a .png name, so the refusal must come
            // from reading the content, not the name.
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("kein Bild");
        } else {
            path = pictureFile(name, size, format.constData());
        }
        chooseLogo(dialog, path);
        // takeErrors returns the collected messages and clears them; exactly one, with the
        // expected wording, is allowed.
        QCOMPARE(takeErrors(), QStringList{told});
        // The earlier logo is left unchanged by the refused file.
        QCOMPARE(core::logs::storedLogo(dm.con), before);
    }

    void showsEverySettingInOrder()
    {
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QCOMPARE(dialog->windowTitle(), QStringLiteral(" Einstellungen Firma"));
        // Four rows come from the four company settings set in setUp.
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
        // With four rows and four panels nothing is left to scroll, so the bar is disabled.
        QVERIFY(!grid->scrollBar()->isEnabled());   // four rows fit on one page
        QCOMPARE(grid->panelEdit(0)->maxLength(), 1200);
        // A panel spans the grid's 774 pixels less the scroll bar, at 120 pixels high.
        QCOMPARE(grid->panel(0)->size(), QSize(774 - grid->scrollBar()->width(), 120));
    }

    // The reference page shows the delivered values, stores the company's
    // own as Settings rows that the company list leaves out, and refuses a
    // value out of range with its cause, storing nothing.
    void referenceValuesPage_data()
    {
        QTest::addColumn<QString>("cementDays");
        QTest::addColumn<QString>("cm");
        QTest::addColumn<QString>("error");
        QTest::newRow("the company's values") << "28" << "2.0" << QString();
        QTest::newRow("a CM value that is none")
            << "28" << "viel"
            << "„CM-Feuchte für die Belegreife, Zementestrich (CM-%)“: „viel“ ist kein CM-Wert über 0 bis 10,0 (etwa 1,8).";
        QTest::newRow("days out of range")
            << "400" << "2,0"
            << "„Wartezeit vor dem Aufheizen, Zementestrich (Tage)“: „400“ ist keine ganze Zahl von 0 bis 365.";
    }

    void referenceValuesPage()
    {
        QFETCH(QString, cementDays);
        QFETCH(QString, cm);
        QFETCH(QString, error);
        core::data::TDM &dm = openDatabase();
        QStringList shown;
        {
            // The page lives only in this block, so it is gone before the company dialog opens on
            // the same module.
            TReferenceValuesDialog page(dm);
            page.show();
            // Read before any edit: these are the delivered values, expected as "21", "7", "1,8",
            // "0,5", "12".
            shown << page.CementWaitDays->text() << page.SulphateWaitDays->text() << page.CementCm->text()
                  << page.SulphateCm->text() << page.RampLimitHours->text();
            page.CementWaitDays->setText(cementDays);
            page.CementCm->setText(cm);
            QTest::mouseClick(page.SaveButton, Qt::LeftButton);
            // The page closes on a good save and stays open when a value is refused.
            QCOMPARE(page.isVisible(), !error.isEmpty());
        }
        QPointer<Tfrm_setting> dialog = open(dm);
        QCOMPARE(shown, (QStringList{"21", "7", "1,8", "0,5", "12"}));
        const QString stored = testsupport::querySingle(m_db, valueOf.arg(QStringLiteral("reference.cement_wait_days")));
        if (error.isEmpty()) {
            QVERIFY(errors().isEmpty());
            QCOMPARE(stored, cementDays);
            QCOMPARE(testsupport::querySingle(m_db, valueOf.arg(QStringLiteral("reference.cement_cm_percent"))), QStringLiteral("2,0"));
        } else {
            QCOMPARE(takeErrors(), QStringList{error});
            // Refused input stores nothing, not even the days value that was valid.
            QCOMPARE(stored, QString());
        }
        // The company list keeps its four rows; closing gives every other window all rows again.
        QCOMPARE(dialog->DBCtrlGrid1->rowCount(), 4);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // After closing, dbPostavke lists every row again: 10 when the reference values were
        // saved, 4 when they were refused.
        QCOMPARE(dm.dbPostavke.recordCount(), error.isEmpty() ? 10 : 4);
    }

    void zurueckStoresTheValueForTheNextProtocol()
    {
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(3), Qt::LeftButton);
        // A click into the e-mail edit makes row 3 current and gives that edit the focus.
        QCOMPARE(dm.dbPostavke.currentIndex(), 3);
        QLineEdit *email = grid->panelEdit(3);
        QCOMPARE(QApplication::focusWidget(), email);
        email->selectAll();
        QTest::keyClicks(email, QStringLiteral("buero@example.com"));
        // Typing alone writes nothing: the database still holds the old address.
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.email")), QStringLiteral("alt@example.com"));

        // "Zurück" posts the pending change and closes the dialog; QTRY_VERIFY waits for the
        // deletion.
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(errors().isEmpty());
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.email")), QStringLiteral("buero@example.com"));
        // readCompanyTexts, as the protocol uses it, sees the new address through the module's
        // table.
        QCOMPARE(core::protocol::readCompanyTexts(dm.dbPostavke).email, QStringLiteral("buero@example.com"));
    }

    void movingToAnotherPanelStoresTheChange_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click into the next panel") << "click";
        QTest::newRow("Tab past the value edit") << "tab";
        QTest::newRow("arrow key in the value edit") << "down";
    }

    // For each way of leaving panel 0, the current row moves to 1, the focus follows, and the
    // typed name is posted.
    void movingToAnotherPanelStoresTheChange()
    {
        QFETCH(QString, how);
        core::data::TDM &dm = openDatabase();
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
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(1), Qt::LeftButton);
        QLineEdit *address = grid->panelEdit(1);
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("Irgendwo 9"));
        // The typing has put the table into edit, so Esc has something to cancel.
        QVERIFY(dm.dbPostavke.isEditing());
        if (onGrid) {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Escape);
        } else {
            QTest::keyClick(address, Qt::Key_Escape);
        }
        // Esc, from the edit or from the grid, cancels the edit and shows the stored address again
        // without closing the dialog.
        QVERIFY(!dm.dbPostavke.isEditing());
        QCOMPARE(grid->panelEdit(1)->text(), QStringLiteral("Alte Straße 1"));
        QVERIFY(dialog->isVisible());

        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        // Closing afterwards writes nothing, so the old address stays stored.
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
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        grid->setFocus();
        // None of these keys may add or remove a setting: the count stays 4, the table stays in
        // browse, and the first panel is unchanged.
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(dm.dbPostavke.recordCount(), 4);
        QCOMPARE(dm.dbPostavke.state(), core::data::TableObject::State::Browse);
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM Settings")), QStringLiteral("4"));
        QCOMPARE(grid->panelEdit(0)->text(), QStringLiteral("Alte Firma"));
    }

    void openingAgainShowsTheStoredValues()
    {
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> first = open(dm);
        QTest::mouseClick(first->DBCtrlGrid1->panelEdit(2), Qt::LeftButton);
        QLineEdit *phone = first->DBCtrlGrid1->panelEdit(2);
        phone->selectAll();
        QTest::keyClicks(phone, QStringLiteral("+49 1"));
        QTest::mouseClick(first->Button1, Qt::LeftButton);
        // The first dialog posts "+49 1" on close and is deleted before the second one opens.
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
        // Only an UPDATE that sets the value 'gesperrt' is refused, with the given message, so
        // every other write still works.
        testsupport::refuseWrites(m_db, QStringLiteral("Settings"), QStringLiteral("UPDATE"), QStringLiteral("Datenbank schreibgeschützt"),
                                  QStringLiteral("NEW.settings_value = 'gesperrt'"));
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;

        QTest::mouseClick(grid->panelEdit(0), Qt::LeftButton);
        QLineEdit *name = grid->panelEdit(0);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("gesperrt"));

        // Moving away fails: the current panel stays, the change stays pending.
        QTest::mouseClick(grid->panelEdit(2), Qt::LeftButton);
        // Exactly one error is reported, and it carries the database's refusal text.
        QCOMPARE(errors().size(), 1);
        QVERIFY(errors().first().contains(QStringLiteral("Datenbank schreibgeschützt")));
        QCOMPARE(dm.dbPostavke.currentIndex(), 0);
        QVERIFY(dm.dbPostavke.isEditing());
        QCOMPARE(grid->panelEdit(0)->text(), QStringLiteral("gesperrt"));

        // "Zurück" fails as well and the dialog stays open.
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QCOMPARE(errors().size(), 2);
        // The short wait gives a deferred close its chance to run before the dialog is checked to
        // still exist.
        QTest::qWait(50);
        QVERIFY(!dialog.isNull());
        QVERIFY(dialog->isVisible());
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("company.name")), QStringLiteral("Alte Firma"));

        // After Esc the dialog closes without writing.
        QTest::keyClick(grid->panelEdit(0), Qt::Key_Escape);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        // The count is still 2, so the close added no error; takeErrors also clears them for the
        // next test.
        QCOMPARE(takeErrors().size(), 2);
    }

    void moreRowsThanPanelsScroll()
    {
        // Two extra settings with orders 5 and 6 make six rows for four panels, so the bar's
        // maximum is 6 − 4 = 2.
        testsupport::LogDatabaseBuilder(m_db)
            .row(core::schema::settings(), {{"setting_id", "extra.a"}, {"settings_name", "Zusatz A"}, {"settings_order", 5}, {"settings_value", "a"}})
            .row(core::schema::settings(), {{"setting_id", "extra.b"}, {"settings_name", "Zusatz B"}, {"settings_order", 6}, {"settings_value", "b"}});
        core::data::TDM &dm = openDatabase();
        QPointer<Tfrm_setting> dialog = open(dm);
        widgets::DBCtrlGrid *grid = dialog->DBCtrlGrid1;
        QVERIFY(grid->scrollBar()->isEnabled());
        QCOMPARE(grid->scrollBar()->maximum(), 2);

        // Tab past the last visible panel brings the next row into view.
        QTest::mouseClick(grid->panelEdit(3), Qt::LeftButton);
        // Tab from the last panel (row 3) makes row 4 current; the grid scrolls one row, so row 4
        // sits in panel 3.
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
        // Back at the top, rows 0–3 are in sight and row 4 is not; the nearest row in sight is 3,
        // and "aa" is posted before the move.
        grid->scrollBar()->setValue(0);
        QCOMPARE(grid->topRow(), 0);
        QCOMPARE(dm.dbPostavke.currentIndex(), 3);
        QCOMPARE(testsupport::querySingle(m_db, valueOf.arg("extra.a")), QStringLiteral("aa"));
        QVERIFY(errors().isEmpty());
    }

private:
    // Each call replaces the module held in m_dm with a new one opened on the test's file.
    core::data::TDM &openDatabase()
    {
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->openDatabase(m_db);
        return *m_dm;
    }

    // A QPointer lets tests see the dialog become null once it closes and is deleted; an inactive
    // window only gives a warning.
    QPointer<Tfrm_setting> open(core::data::TDM &dm)
    {
        auto *dialog = new Tfrm_setting(dm);
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("settings dialog not active");
        return dialog;
    }

    // Owned by the test; setUp makes a new folder for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    // Reset in tearDown after the dialogs bound to it are deleted.
    std::unique_ptr<core::data::TDM> m_dm;
};

// Runs the test with a GUI application, as the dialogs need one.
TARV_TEST_MAIN(TestSettingsDialog)
#include "test_settings_dialog.moc"
