// Two window programs on one database: an edit in one, a conflicting edit or deletion in the other is refused with its message, and both show what the database holds.
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "programs/programs_dialog.h"
#include "settings/settings_dialog.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/test_support.h"
#include "widgets/db_ctrl_grid.h"
#include "widgets/db_edit.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Where both programs find their database: the one place a test run points
// at another database. Its rows are set up through a data module, as either
// program would store them.
QString databaseLocation(const QTemporaryDir &dir)
{
    return testsupport::makeDatabase(dir);
}

// One window program: its own data module (its own connection) and the dialog it has open.
struct Program {
    std::unique_ptr<core::data::TDM> dm;
    QPointer<QDialog> dialog;

    ~Program() { delete dialog; }
};

// Typing replaces the edit's whole text, as a user selecting it first does.
void type(QLineEdit *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestTwoWindows : public testsupport::GuiTestBase {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_location;

    std::unique_ptr<core::data::TDM> openedDataModule()
    {
        auto dm = std::make_unique<core::data::TDM>();
        dm->openDatabase(m_location);
        dm->awaitFullCheck();
        return dm;
    }

    // The dialog as the main window opens it, on the first row.
    void openDialog(Program &program, const QString &dialog)
    {
        delete program.dialog;   // a closed dialog is hidden, not gone; it refers to the data module
        program.dm = openedDataModule();
        if (dialog == QLatin1String("settings"))
            program.dialog = new Tfrm_setting(*program.dm);
        else
            program.dialog = new Tfrm_programs(*program.dm);
        program.dialog->show();
        activate(program);
    }

    // The user turns to this program's window; keys and clicks go to its widgets either way.
    static void activate(Program &program)
    {
        program.dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(program.dialog))
            qWarning("the dialog did not become active");
    }

    // The edit the case changes: the company name, or the program's name.
    static QLineEdit *nameEdit(Program &program)
    {
        if (auto *settings = qobject_cast<Tfrm_setting *>(program.dialog.data()))
            return settings->DBCtrlGrid1->panelEdit(0);
        return static_cast<Tfrm_programs *>(program.dialog.data())->DBEdit1;
    }

    // What a user does in the program's window: "edit" types a new name and
    // leaves with "Zurück", "delete" presses "Löschen".
    void act(Program &program, const QString &action, const QString &name)
    {
        activate(program);
        if (action == QLatin1String("edit")) {
            type(nameEdit(program), name);
            QTest::mouseClick(program.dialog->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        } else {
            QTest::mouseClick(program.dialog->findChild<QToolButton *>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        }
    }

    // The name the database holds now, read afresh as a third program would;
    // "(none)" when the row is gone.
    QString storedName(const QString &dialog)
    {
        const auto dm = openedDataModule();
        if (dialog == QLatin1String("settings"))
            return dm->dbPostavke.locate(core::schema::fields::setting_id, core::schema::companyName)
                ? dm->dbPostavke.value(core::schema::fields::settings_value).toString()
                : QStringLiteral("(none)");
        return dm->dbPrograms.locate(core::schema::fields::program_id, QStringLiteral("p1"))
            ? dm->dbPrograms.value(core::schema::fields::program_name).toString()
            : QStringLiteral("(none)");
    }

private slots:
    void initTestCase()
    {
    }

protected:
    void setUp() override
    {
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_location = databaseLocation(m_dir);
        const auto dm = openedDataModule();
        dm->dbPrograms.appendRecord({QStringLiteral("p1"), QStringLiteral("Eins"), 3, QStringLiteral("20,30,40"), QVariant(), 25});
        dm->dbPrograms.appendRecord({QStringLiteral("p2"), QStringLiteral("Zwei"), 2, QStringLiteral("25,35"), QVariant(), 25});
        QVERIFY(dm->dbPostavke.locate(core::schema::fields::setting_id, core::schema::companyName));
        dm->dbPostavke.edit();
        dm->dbPostavke.setValue(core::schema::fields::settings_value, QStringLiteral("Alte Firma"));
        dm->dbPostavke.post();
    }

private slots:
    // Both programs show the row before either acts; the first one's action
    // goes through, the second one's is refused with what happened, and
    // afterwards each window shows what the database holds.
    void secondActionOnTheSameRowIsRefused_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");   // the row's name in the database afterwards

        QTest::newRow("company settings: edit, edit") << "settings" << "edit" << "edit"
            << "Die Firmenangabe wurde inzwischen an anderer Stelle geändert. Die Änderung wurde nicht "
               "gespeichert; angezeigt wird jetzt, was die Datenbank enthält."
            << "Firma vom ersten";
        QTest::newRow("programs: edit, edit") << "programs" << "edit" << "edit"
            << "Das Aufheizprogramm wurde inzwischen an anderer Stelle geändert. Die Änderung wurde nicht "
               "gespeichert; angezeigt wird jetzt, was die Datenbank enthält."
            << "Programm vom ersten";
        QTest::newRow("programs: delete, edit") << "programs" << "delete" << "edit"
            << "Das Aufheizprogramm wurde inzwischen an anderer Stelle gelöscht. Die Änderung wurde nicht gespeichert."
            << "(none)";
        QTest::newRow("programs: edit, delete") << "programs" << "edit" << "delete"
            << "Das Aufheizprogramm wurde inzwischen an anderer Stelle geändert und deshalb nicht gelöscht; angezeigt "
               "wird jetzt, was die Datenbank enthält."
            << "Programm vom ersten";
    }

    void secondActionOnTheSameRowIsRefused()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const QString firstName = dialog == QLatin1String("settings") ? QStringLiteral("Firma vom ersten") : QStringLiteral("Programm vom ersten");
        const QString before = dialog == QLatin1String("settings") ? QStringLiteral("Alte Firma") : QStringLiteral("Eins");

        Program one, two;
        openDialog(one, dialog);
        openDialog(two, dialog);
        QCOMPARE(nameEdit(one)->text(), before);
        QCOMPARE(nameEdit(two)->text(), before);

        act(one, first, firstName);
        QCOMPARE(errors(), QStringList());
        act(two, second, QStringLiteral("vom zweiten"));
        QCOMPARE(takeErrors(), QStringList{message});
        QCOMPARE(storedName(dialog), stored);

        // The refused window stays open and shows what the database holds.
        QVERIFY(two.dialog && two.dialog->isVisible());
        const QString shownByTwo = nameEdit(two)->text();
        QCOMPARE(shownByTwo, stored == QLatin1String("(none)") ? QStringLiteral("Zwei") : stored);
        QVERIFY(!two.dm->dbPrograms.isEditing() && !two.dm->dbPostavke.isEditing());
        // The first window, open still or opened again, shows it too.
        if (!one.dialog || !one.dialog->isVisible())
            openDialog(one, dialog);
        QCOMPARE(nameEdit(one)->text(), shownByTwo);

        // Now that it shows the stored row, the second one's edit goes through.
        if (stored != QLatin1String("(none)")) {
            act(two, QStringLiteral("edit"), QStringLiteral("vom zweiten"));
            QCOMPARE(errors(), QStringList());
            QCOMPARE(storedName(dialog), QStringLiteral("vom zweiten"));
        }
    }
};

TARV_TEST_MAIN(TestTwoWindows)
#include "test_two_windows.moc"
