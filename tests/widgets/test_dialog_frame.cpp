// The shared dialog frame: closing a dialog through its frame keeps the text typed into each data-aware control.
#include "core/data/data_module.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "widgets/db_ctrl_grid.h"
#include "widgets/db_edit.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"
#include "tests/support/test_main.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Picks which data-aware control a data row types into; `Form::control()` maps each value to one
// of the four controls.
enum class Control { Edit, Memo, DateEdit, PanelGridEdit };

// A dialog of the program's kind with one control of each data-aware kind.
struct Form {
    // A `QPointer` turns null once the dialog is deleted. The test reads that as the close having
    // gone through, and the destructor's `delete` then acts on null.
    QPointer<QDialog> dialog;
    widgets::DBEdit *name = nullptr;
    widgets::DBMemo *address = nullptr;
    widgets::DBEdit *date = nullptr;
    widgets::DBCtrlGrid *settings = nullptr;

    // The controls are bound to `dm`'s `dsHeader` and `dsPostavke`, so `dm` has to outlive the
    // form. In the test it is declared before the form and is therefore destroyed after it.
    explicit Form(core::data::TDM &dm)
    {
        dialog = new QDialog;
        widgets::setUpDialog(dialog, QStringLiteral("frm_test"), QStringLiteral("Test"), QSize(600, 400));
        name = new widgets::DBEdit(dialog);
        name->setGeometry(10, 10, 300, 24);
        name->setDataSource(&dm.dsHeader, QStringLiteral("site_name"));
        address = new widgets::DBMemo(dialog);
        address->setGeometry(10, 40, 300, 60);
        address->setDataSource(&dm.dsHeader, QStringLiteral("site_address"));
        date = new widgets::DBEdit(dialog);
        date->setGeometry(10, 110, 300, 24);
        date->setDataSource(&dm.dsHeader, QStringLiteral("report_date"));
        settings = new widgets::DBCtrlGrid(dialog);
        settings->setGeometry(10, 140, 580, 250);
        // One edit per panel, 24 pixels high, bound to `settings_value`; with `setRowCount(2)` the
        // grid shows two panels.
        settings->setPanelControls({{widgets::DBCtrlGrid::PanelControl::Kind::Edit, QStringLiteral("settings_value"), 24}});
        settings->setRowCount(2);
        settings->setDataSource(&dm.dsPostavke);
    }
    ~Form() { delete dialog; }

    // Returns the widget the test clicks and types into. The panel grid case takes the edit of
    // panel 0, the first row shown. The closing `nullptr` is reached only for a value outside the
    // enum.
    QWidget *control(Control which) const
    {
        switch (which) {
        case Control::Edit:
            return name;
        case Control::Memo:
            return address;
        case Control::DateEdit:
            return date;
        case Control::PanelGridEdit:
            return settings->panelEdit(0);
        }
        return nullptr;
    }
};

} // namespace

// Lets `QTest::addColumn<Control>` and `QFETCH` hold `Control` values in the test data.
Q_DECLARE_METATYPE(Control)

class TestDialogFrame : public testsupport::GuiTestBase {
    Q_OBJECT
private slots:
    void closingThroughTheFrameKeepsTypedText_data();
    void closingThroughTheFrameKeepsTypedText();
};

void TestDialogFrame::closingThroughTheFrameKeepsTypedText_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("table");   // "LogHeader" or "Settings"
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");  // what the next row move stores; empty: the close is refused

    // The typed text replaces the field's content, so `stored` is the whole new value.
    QTest::newRow("one-line edit") << Control::Edit << "Baustelle Neu" << "LogHeader" << "site_name" << "Baustelle Neu";
    QTest::newRow("memo") << Control::Memo << "Weg 2" << "LogHeader" << "site_address" << "Weg 2";
    // A date typed as day.month.year is stored as year-month-day: "24.05.2018" is stored as
    // "2018-05-24".
    QTest::newRow("date edit") << Control::DateEdit << "24.05.2018" << "LogHeader" << "report_date" << "2018-05-24";
    QTest::newRow("panel grid edit") << Control::PanelGridEdit << "Neue Firma" << "Settings" << "settings_value" << "Neue Firma";
    // Day 32 and month 13 make this no valid date, so the close is refused and nothing is stored.
    QTest::newRow("date edit with no date: refused, the dialog stays")
        << Control::DateEdit << "32.13.2018" << "LogHeader" << "report_date" << QString();
}

void TestDialogFrame::closingThroughTheFrameKeepsTypedText()
{
    QFETCH(Control, control);
    QFETCH(QString, typed);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    // Two logs, so that `rows.next()` has a row to move to after the edited one, `a1`.
    const QString db = testsupport::LogDatabaseBuilder(dir).log("a1", "Baustelle Eins", 0).log("b2", "Baustelle Zwei", 0).path();
    // For Settings, the first key by `settings_order` is taken as the row the grid's panel 0
    // edits; for LogHeader it is `a1`.
    const QString firstKey = table == QLatin1String("Settings")
        ? testsupport::querySingle(db, QStringLiteral("select setting_id from Settings order by settings_order"))
        : QStringLiteral("a1");
    const QString keyColumn = table == QLatin1String("Settings") ? QStringLiteral("setting_id") : QStringLiteral("site_id");
    // The value before typing, used to show that the close alone writes nothing to the file.
    const QString before = testsupport::querySingle(
        db, QStringLiteral("select %1 from %2 where %3='%4'").arg(column, table, keyColumn, firstKey));
    core::data::TDM dm;
    dm.openDatabase(db);
    core::data::TableObject &rows = table == QLatin1String("Settings") ? dm.dbPostavke : dm.dbHeader;

    Form form(dm);
    form.dialog->show();
    QApplication::setActiveWindow(form.dialog);
    QVERIFY(QTest::qWaitForWindowActive(form.dialog));
    QWidget *edit = form.control(control);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Ctrl+A selects the existing text, so the typed keys replace it instead of adding to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    // Focus never left the control, so no focus-out could have taken the text; only the close path
    // can.
    QCOMPARE(QApplication::focusWidget(), edit);   // never left

    form.dialog->close();   // what the close box and Alt+F4 do
    // Runs pending `deleteLater` calls, so that `form.dialog` is null if the close destroyed the
    // dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The refused case: exactly one error naming the typed text, the dialog still shown, and focus
    // back in the same control.
    if (stored.isEmpty()) {
        QCOMPARE(takeErrors(), QStringList{QStringLiteral("'%1' is not a valid date.").arg(typed)});
        QVERIFY(form.dialog && form.dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), edit);
        return;
    }
    QVERIFY(errors().isEmpty());
    QVERIFY(!form.dialog);
    // Pending in the row, in edit state, until the next move stores it.
    QVERIFY(rows.isEditing());
    QCOMPARE(testsupport::querySingle(db, QStringLiteral("select %1 from %2 where %3='%4'").arg(column, table, keyColumn, firstKey)),
             before);
    rows.next();
    QCOMPARE(testsupport::querySingle(db, QStringLiteral("select %1 from %2 where %3='%4'").arg(column, table, keyColumn, firstKey)),
             stored);
}

TARV_TEST_MAIN(TestDialogFrame)
#include "test_dialog_frame.moc"
