// The protocol editor on the real dialog over a real database: saving, going back, the PDF, the date field.
#include "core/data/data_module.h"
#include "platform/documents_folder.h"
#include "protocol/create_report_dialog.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_support.h"
#include "tests/support/poppler.h"
#include "protocol/log_notes_panel.h"
#include "widgets/db_edit.h"
#include "tests/support/test_main.h"

#include <algorithm>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPlainTextEdit>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTest>

namespace {

// The site_id of the log written in open(). The tests compare the site_id of stored ScreedDetails
// and CmReadings rows against it.
const QString siteId = QStringLiteral("8d1c0f0e-3c5b-4a7e-9f3e-2b9a4f6c1d20");

// Focus comes first so that the keys reach the widget, and so that a later focus change makes the
// widget handle leaving the field. Ctrl+A and Delete empty the field, so an empty text leaves it
// empty.
void replaceText(QWidget *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Each character is sent as its own event with Qt::Key_unknown and the character as text, so
    // characters without a key code of their own still arrive as typed input.
    for (const QChar c : text)   // key by key, umlauts included
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// An unreadable file gives fixed placeholder bytes, so a before/after comparison of a missing file
// still compares equal.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each test gets a new database in a temporary folder from setUp. It opens the dialog with open(),
// and tearDown deletes whatever dialog is still alive.
class TestCreateReportDialog : public testsupport::GuiTestBase {
    Q_OBJECT

protected:
    void setUp() override;
    void tearDown() override;

private slots:
    void windowAndTabOrder();
    void showReadsCompanyTextsAndLeavesAllSettingsRows();
    void saveMakesAProtocol_data();
    void saveMakesAProtocol();
    void backDropsChanges();
    void screedDetails_data();
    void screedDetails();
    void notesAndScreedKind_data();
    void notesAndScreedKind();
    void escTakesBackOneFieldOnly_data();
    void escTakesBackOneFieldOnly();
    void closeBoxLeavesTheRowInEditState_data();
    void closeBoxLeavesTheRowInEditState();
    void leavingWithInputAsks_data();
    void leavingWithInputAsks();
    void pdfStoresWhatItPrints_data();
    void pdfStoresWhatItPrints();
    void pdfCarriesUnsavedValues();
    void shortProtocolButton();
    void cancelledSaveDialogWritesNothing_data();
    void cancelledSaveDialogWritesNothing();
    void proposedNameHoldsNoPathSeparator();
    void exportFailureShowsItsCause_data();
    void exportFailureShowsItsCause();
    void dateField_data();
    void dateField();
    void validDateAfterARefusedOneShowsFormatted_data();
    void validDateAfterARefusedOneShowsFormatted();
    void earlierEntriesAreOfferedWhileTyping();
    void mailAfterSaving_data();
    void mailAfterSaving();

private:
    // Reads one LogHeader column straight from the database file through querySingle, not through
    // the data module, so it sees only what was written to the file.
    QString stored(const QString &column) const
    {
        return testsupport::querySingle(m_path, QStringLiteral("select %1 from LogHeader").arg(column));
    }
    // savedBox: the dialog's own box after a save, instead of noting the file in m_saved.
    void open(int status = 0, bool savedBox = false);
    // The save question answers target and keeps the folder and name it was asked with.
    void answerSaveQuestion(const QString &target, QString &folder, QString &name)
    {
        // folder and name are captured by reference. The tests keep them as locals that stay alive
        // until the button press that calls this hook has returned.
        m_dialog->askFileName = [target, &folder, &name](QWidget *, const QString &askedFolder, const QString &proposal) {
            folder = askedFolder;
            name = proposal;
            return std::optional<QString>(target);
        };
    }

    // Owns the folder holding the database file and any PDFs the tests write.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<core::data::TDM> m_dm;
    // QPointer turns null once the dialog deletes itself, which is what the QTRY_VERIFY(!m_dialog)
    // checks wait for.
    QPointer<Tfrm_createreport> m_dialog;
    // Filled only by the reportSaved hook that open() installs when savedBox is false.
    QStringList m_saved;   // the files the dialog said it wrote
};

void TestCreateReportDialog::setUp()
{
    // Each test starts from a new database.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = testsupport::makeDatabase(*m_dir);
    // Company settings are set to known texts. The e-mail row is deleted so the dialog must find
    // no row for that key. A row under another key checks that the dialog leaves non-company
    // settings rows in the table.
    testsupport::execSql(m_path, QStringLiteral(
        "update Settings set settings_value='Heizdienst Muster GmbH' where setting_id='company.name';"
        "update Settings set settings_value='Hauptstraße 1' where setting_id='company.address';"
        "update Settings set settings_value='+49 123 4567' where setting_id='company.phone';"
        "delete from Settings where setting_id='company.email';"
        "insert into Settings values ('other.key', 'Weitere', 5, 'x');"));
}

void TestCreateReportDialog::open(int status, bool savedBox)
{
    // The log gets two lines one hour apart, 08:00 and 09:00. That is the run time the short
    // protocol reports as "Lauf: 1 Std. 0 Min.".
    const QDate day(2018, 5, 24);
    testsupport::LogDatabaseBuilder(m_path)
        .log(siteId, "Baustelle Alt", status,
             {{"site_address", "Weg 1"}, {"reference", "R-1"}, {"created_by", "Alt"}, {"report_date", QDate(2018, 1, 2)},
              {"program_name", "Estrich"}, {"start_date", day}, {"end_date", QDate(2018, 6, 14)}})
        .line("r1", siteId,
              {{"set_temp", 20}, {"boiler_temp", 18}, {"message", "Programmstart"}, {"log_date", day}, {"log_time", QTime(8, 0)}})
        .line("r2", siteId,
              {{"set_temp", 21}, {"boiler_temp", 20}, {"message", QString("")}, {"log_date", day}, {"log_time", QTime(9, 0)}});
    // The data module opens the database only after the builder has written the log, so it reads
    // that log.
    m_dm = std::make_unique<core::data::TDM>();
    m_dm->openDatabase(m_path);
    // As the main window does it: create, put the row into edit state, show.
    m_dialog = new Tfrm_createreport(*m_dm);
    // Cleared on every open, so a test sees only the paths of its own run.
    m_saved.clear();
    // With savedBox false, the hook only notes the path instead of showing the dialog's box.
    // mailAfterSaving passes true to get the real box with its mail button.
    if (!savedBox)
        m_dialog->reportSaved = [this](QWidget *, const QString &path) { m_saved << path; };
    // The header row is put into edit state before showing, as the tests expect the dialog to find
    // it.
    m_dm->dbHeader.edit();
    m_dialog->show();
    // The dialog is activated and the test waits for it, so key clicks and focus changes land in
    // the dialog.
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestCreateReportDialog::tearDown()
{
    // When the dialog has already deleted itself, the QPointer is null and delete does nothing.
    delete m_dialog;
    m_dm.reset();
}

void TestCreateReportDialog::windowAndTabOrder()
{
    // The log from open() shows its site name in DBEdit1.
    open();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Protokoll erstellen"));
    // The same minimum and maximum size keep the dialog from being resized.
    QCOMPARE(m_dialog->size(), QSize(794, 571));
    QCOMPARE(m_dialog->minimumSize(), m_dialog->maximumSize());
    QCOMPARE(m_dialog->Button1->text(), QStringLiteral("Zurück"));
    // As designed, or wider where the style and font need more for the caption.
    QCOMPARE(m_dialog->Button2->geometry(), QRect(8, 538, std::max(145, m_dialog->Button2->sizeHint().width()), 25));
    QCOMPARE(m_dialog->DBEdit1->maxLength(), 250);
    QCOMPARE(m_dialog->DBEdit3->maxLength(), 150);
    QCOMPARE(m_dialog->DBEdit4->maxLength(), 128);
    QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Baustelle Alt"));

    // Tab visits the buttons, then the fields with "Programm" before "Datum", then starts over.
    m_dialog->Button1->setFocus();
    // The expected focus chain, starting after Button1 and returning to it after the notes panel's
    // event table.
    const QList<QWidget *> expected{m_dialog->Button2, m_dialog->Button3, m_dialog->Button4, m_dialog->DBEdit1, m_dialog->DBMemo1,
                                    m_dialog->DBEdit2, m_dialog->DBEdit3, m_dialog->DBEdit4, m_dialog->DBEdit5,
                                    m_dialog->ScreedTypes, m_dialog->DBEdit7, m_dialog->DBEdit8, m_dialog->DBEdit9,
                                    m_dialog->DBEdit10, m_dialog->NotesPanel->CmTable, m_dialog->NotesPanel->AddReading,
                                    m_dialog->NotesPanel->RemoveReading, m_dialog->NotesPanel->RemarkEdit,
                                    m_dialog->NotesPanel->EventTable, m_dialog->Button1};
    for (QWidget *next : expected) {
        // Tab goes to whatever widget holds focus at that moment, so the loop follows the real
        // chain instead of assuming it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // Enter in a field presses no button.
    QTest::keyClick(m_dialog->DBEdit2, Qt::Key_Return);
    // Return in a field neither closes the dialog nor saves, so log_status is still 0.
    QVERIFY(m_dialog && m_dialog->isVisible());
    QCOMPARE(stored(QStringLiteral("log_status")), QStringLiteral("0"));
}

void TestCreateReportDialog::showReadsCompanyTextsAndLeavesAllSettingsRows()
{
    // companyTexts is static and outlives a showing. A stale e-mail is planted to check that
    // showing replaces it even though no row exists for the key.
    Tfrm_createreport::companyTexts.email = QStringLiteral("from an earlier showing");
    open();
    QCOMPARE(Tfrm_createreport::companyTexts.name, QStringLiteral("Heizdienst Muster GmbH"));
    QCOMPARE(Tfrm_createreport::companyTexts.address, QStringLiteral("Hauptstraße 1"));
    QCOMPARE(Tfrm_createreport::companyTexts.phone, QStringLiteral("+49 123 4567"));
    QCOMPARE(Tfrm_createreport::companyTexts.email, QString());   // no row for the key
    // The settings table is left unfiltered, so every settings row stays loaded.
    QCOMPARE(m_dm->dbPostavke.filterSQL(), QString());
    QCOMPARE(m_dm->dbPostavke.recordCount(), 4);
    // Showing leaves the header row in the edit state it was opened in.
    QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Edit);
}

void TestCreateReportDialog::saveMakesAProtocol_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reference");
    // With status 0 and no typed reference, the stored reference must stay "R-1" from open().
    QTest::newRow("new log saved without changes") << 0 << QString();
    QTest::newRow("protocol saved with a changed reference") << 1 << QStringLiteral("R-2");
}

void TestCreateReportDialog::saveMakesAProtocol()
{
    QFETCH(int, status);
    QFETCH(QString, reference);
    open(status);
    // Used below to check that saving re-reads the header table.
    const int reads = m_dm->dbHeader.readCount();
    if (!reference.isEmpty())
        replaceText(m_dialog->DBEdit2, reference);
    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    // Saving sets log_status to 1 whatever status the log had before.
    QCOMPARE(stored(QStringLiteral("log_status")), QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("reference")), reference.isEmpty() ? QStringLiteral("R-1") : reference);
    QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Browse);
    QVERIFY(m_dm->dbHeader.readCount() > reads);   // refreshed for the main window's lists
    // After saving, the dialog closes and deletes itself, which turns m_dialog null.
    QTRY_VERIFY(!m_dialog);
    QVERIFY(errors().isEmpty());
}

void TestCreateReportDialog::backDropsChanges()
{
    open();
    // Questions are answered with false, which here drops the typed changes, as the checks below
    // show.
    answerQuestions(false);
    replaceText(m_dialog->DBEdit1, QStringLiteral("Baustelle Neu"));
    // Leaving the field writes the typed name into the dataset field, as the next check shows,
    // though nothing has reached the file yet.
    m_dialog->DBMemo1->setFocus();
    QCOMPARE(m_dm->dbHeader.text(QStringLiteral("site_name")), QStringLiteral("Baustelle Neu"));
    QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);
    // Exactly one question was asked. takeBoxes also clears the noted boxes.
    QCOMPARE(takeBoxes(), QStringList{QStringLiteral("question: Änderungen speichern?")});
    // Zurück cancels the edit, so the dataset shows the old name again and the file never got the
    // new one.
    QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Browse);
    QCOMPARE(m_dm->dbHeader.text(QStringLiteral("site_name")), QStringLiteral("Baustelle Alt"));
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("Baustelle Alt"));
    QCOMPARE(stored(QStringLiteral("log_status")), QStringLiteral("0"));
    QTRY_VERIFY(!m_dialog);
}

void TestCreateReportDialog::screedDetails_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved with the protocol") << true;
    QTest::newRow("dropped with Zurück") << false;
}

// Typed into a log without screed details: saving stores them under the
// log's site_id, "Zurück" drops them with the rest.
void TestCreateReportDialog::screedDetails()
{
    QFETCH(bool, save);
    open();
    answerQuestions(false);
    // The log from open() has no screed details, yet the screed field is enabled for typing.
    QVERIFY(m_dialog->DBEdit6->isEnabled());
    QCOMPARE(m_dialog->ScreedNote->text(), QString());
    replaceText(m_dialog->DBEdit6, QStringLiteral("Zementestrich"));
    replaceText(m_dialog->DBEdit7, QStringLiteral("65 mm"));
    replaceText(m_dialog->DBEdit10, QStringLiteral("04.03.2024"));
    // Moving focus back to DBEdit6 leaves the date field DBEdit10 before the button is pressed.
    m_dialog->DBEdit6->setFocus();
    QTest::mouseClick(save ? m_dialog->Button2 : m_dialog->Button1, Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    QVERIFY(errors().isEmpty());
    // After a save there is exactly one ScreedDetails row, and after Zurück there is none.
    QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select count(*) from ScreedDetails")), save ? "1" : "0");
    if (save) {
        QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select site_id || '|' || screed_type || '|' || "
                                                                 "screed_thickness from ScreedDetails")),
                 siteId + QStringLiteral("|Zementestrich|65 mm"));
        // The stored date comes back through the data module in the German form it was typed in.
        QCOMPARE(m_dm->dbScreed.text(QStringLiteral("cm_date")), QStringLiteral("04.03.2024"));
    }
    QCOMPARE(m_dm->dbScreed.state(), core::data::TableObject::State::Browse);
}

void TestCreateReportDialog::notesAndScreedKind_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("error");
    QTest::newRow("saved with the protocol") << "04.03.2024" << true << QString();
    QTest::newRow("dropped with Zurück") << "04.03.2024" << false << QString();
    // 32.13.2024 is no date. The message names the measuring point from the row and gives an
    // example of the expected form.
    QTest::newRow("a date that is none") << "32.13.2024" << true
                                         << "Das Datum „32.13.2024“ der Messstelle „Bad“ ist kein Datum (etwa 04.03.2024).";
}

// The kind picked from the list, a CM measuring point and a remark: saving
// stores them with the log, "Zurück" drops them, a wrong date keeps the
// dialog open with its cause and stores nothing of the notes.
void TestCreateReportDialog::notesAndScreedKind()
{
    QFETCH(QString, date);
    QFETCH(bool, save);
    QFETCH(QString, error);
    open();
    answerQuestions(false);
    // The kind list holds five entries.
    QCOMPARE(m_dialog->ScreedTypes->count(), 5);
    // Emitting activated(2) stands for picking the third entry, which writes its text into
    // DBEdit6.
    emit m_dialog->ScreedTypes->activated(2);
    QCOMPARE(m_dialog->DBEdit6->text(), QStringLiteral("Calciumsulfatestrich CA"));
    QTableWidget *table = m_dialog->NotesPanel->CmTable;
    // One row is added, and its four cells are then set directly: point, CM percent, date and
    // measured by.
    QTest::mouseClick(m_dialog->NotesPanel->AddReading, Qt::LeftButton);
    QCOMPARE(table->rowCount(), 1);
    const QStringList cells{"Bad", "0,4", date, "Meier"};
    for (int column = 0; column < cells.size(); ++column)
        table->item(0, column)->setText(cells.at(column));
    QTest::keyClicks(m_dialog->NotesPanel->RemarkEdit, QStringLiteral("Fenster gekippt"));
    QTest::mouseClick(save ? m_dialog->Button2 : m_dialog->Button1, Qt::LeftButton);
    // A refused date keeps the dialog open with one error and writes no CM reading.
    if (!error.isEmpty()) {
        QCOMPARE(takeErrors(), QStringList{error});
        QVERIFY(m_dialog);
        QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select count(*) from CmReadings")), QStringLiteral("0"));
        return;
    }
    QTRY_VERIFY(!m_dialog);
    QVERIFY(errors().isEmpty());
    QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select count(*) from ScreedDetails")), save ? "1" : "0");
    // The reading is stored under the log's site_id. The date typed as 04.03.2024 is stored as
    // 2024-03-04, while the percent keeps its comma as typed.
    QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select site_id || '|' || measuring_point || '|' || "
                                                             "cm_percent || '|' || measured_on || '|' || measured_by from CmReadings")),
             save ? siteId + QStringLiteral("|Bad|0,4|2024-03-04|Meier") : QString());
    // The remark typed in the notes panel is stored with event_kind "log".
    QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select event_kind || '|' || remark from LogRemarks")),
             save ? QStringLiteral("log|Fenster gekippt") : QString());
}

// Esc in a field takes back what was typed there; the other fields keep
// their typed text and the row stays pending, to be saved.
void TestCreateReportDialog::escTakesBackOneFieldOnly_data()
{
    QTest::addColumn<bool>("inMemo");
    QTest::newRow("one-line field") << false;
    QTest::newRow("address memo") << true;
}

void TestCreateReportDialog::escTakesBackOneFieldOnly()
{
    QFETCH(bool, inMemo);
    open();
    replaceText(m_dialog->DBEdit1, QStringLiteral("Baustelle Neu"));
    // Tab leaves DBEdit1, so its text is taken into the row before the other fields are edited.
    QTest::keyClick(m_dialog->DBEdit1, Qt::Key_Tab);
    replaceText(m_dialog->DBEdit3, QStringLiteral("Meier"));
    QWidget *escaped = inMemo ? static_cast<QWidget *>(m_dialog->DBMemo1) : m_dialog->DBEdit2;
    replaceText(escaped, QStringLiteral("verworfen"));
    // Esc in the last field restores that field's value from open(), "Weg 1" or "R-1", and leaves
    // the two earlier fields as typed.
    QTest::keyClick(escaped, Qt::Key_Escape);
    QCOMPARE(inMemo ? m_dialog->DBMemo1->toPlainText() : m_dialog->DBEdit2->text(), inMemo ? QStringLiteral("Weg 1") : QStringLiteral("R-1"));
    QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Baustelle Neu"));
    QCOMPARE(m_dialog->DBEdit3->text(), QStringLiteral("Meier"));
    // The row is still in edit state, so Esc took back only the one field.
    QVERIFY(m_dm->dbHeader.isEditing());
    // Saving stores the two typed fields and the restored field with its old value.
    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("Baustelle Neu"));
    QCOMPARE(stored(QStringLiteral("created_by")), QStringLiteral("Meier"));
    QCOMPARE(stored(QStringLiteral("site_address")), QStringLiteral("Weg 1"));
    QCOMPARE(stored(QStringLiteral("reference")), QStringLiteral("R-1"));
}

void TestCreateReportDialog::closeBoxLeavesTheRowInEditState_data()
{
    QTest::addColumn<bool>("leftFirst");
    QTest::newRow("the field left before closing") << true;
    QTest::newRow("closed while typing in the field") << false;
}

// Without input the frame closes the dialog and leaves the row as it stands.
void TestCreateReportDialog::closeBoxLeavesTheRowInEditState()
{
    QFETCH(bool, leftFirst);
    open();
    // With leftFirst the focus moves on from DBEdit1 before closing; otherwise the dialog closes
    // while DBEdit1 has focus. Nothing is typed in either case.
    m_dialog->DBEdit1->setFocus();
    if (leftFirst)
        m_dialog->DBEdit2->setFocus();
    m_dialog->close();
    QTRY_VERIFY(!m_dialog);
    QVERIFY(boxes().isEmpty());
    // With no input, closing neither asks nor ends the edit, so the row stays in the edit state
    // open() put it in.
    QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Edit);
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("Baustelle Alt"));
    QCOMPARE(stored(QStringLiteral("log_status")), QStringLiteral("0"));
}

// Leaving with typed input that is not stored asks "Änderungen speichern?":
// "Ja" stores it as "Änderungen speichern" does, "Nein" drops it, "Abbrechen"
// stays in the dialog with the input; in the real box, by its buttons.
void TestCreateReportDialog::leavingWithInputAsks_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    // Nine rows: each of the three ways of leaving combined with each of the three answers.
    for (const char *way : {"Zurück", "Esc", "frame"}) {
        QTest::addRow("%s, Ja", way) << way << int(QMessageBox::Yes);
        QTest::addRow("%s, Nein", way) << way << int(QMessageBox::No);
        QTest::addRow("%s, Abbrechen", way) << way << int(QMessageBox::Cancel);
    }
}

void TestCreateReportDialog::leavingWithInputAsks()
{
    QFETCH(QString, way);
    QFETCH(int, answer);
    open();
    // Message boxes are really shown, so whenModal can reach the question box and press its
    // buttons.
    showRealBoxes();
    replaceText(m_dialog->DBEdit1, QStringLiteral("BV Müller"));
    replaceText(m_dialog->DBEdit6, QStringLiteral("Zementestrich"));
    QString asked;
    // Runs when the question box appears. It checks that Abbrechen is the default button and then
    // presses the row's answer.
    testsupport::whenModal<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        QVERIFY(box->button(QMessageBox::StandardButton(answer)));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        box->button(QMessageBox::StandardButton(answer))->click();
    });
    if (way == QLatin1String("Zurück"))
        QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);
    else if (way == QLatin1String("Esc"))
        QTest::keyClick(m_dialog->DBEdit1, Qt::Key_Escape);
    else
        m_dialog->close();
    // QTRY because the box is handled while the leaving step runs its modal loop.
    QTRY_COMPARE(asked, QStringLiteral("Änderungen speichern?"));
    // Abbrechen keeps the dialog with the typed text and stores nothing. The button then saves, so
    // this row ends like Ja.
    if (answer == QMessageBox::Cancel) {
        QVERIFY(m_dialog && m_dialog->isVisible());
        QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("BV Müller"));
        QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("Baustelle Alt"));
        // Stay, then store by the button: nothing was lost.
        QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    }
    QTRY_VERIFY(!m_dialog);
    // Ja and Abbrechen-then-save both store the name and the screed details and set log_status to
    // 1. Nein stores none of these.
    const bool stores = answer != QMessageBox::No;
    QCOMPARE(stored(QStringLiteral("site_name")), stores ? QStringLiteral("BV Müller") : QStringLiteral("Baustelle Alt"));
    QCOMPARE(stored(QStringLiteral("log_status")), stores ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select count(*) from ScreedDetails")), stores ? "1" : "0");
    // Every way of leaving ends the edit, so the row is back in browse state.
    QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Browse);
    QCOMPARE(m_dm->dbHeader.text(QStringLiteral("site_name")), stores ? QStringLiteral("BV Müller") : QStringLiteral("Baustelle Alt"));
}

void TestCreateReportDialog::pdfCarriesUnsavedValues()
{
    // The PDF text is read with pdftotext, so the test is skipped where it is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    open();
    const QString target = m_dir->filePath(QStringLiteral("protocol.pdf"));
    QString askedFolder;
    QString askedName;
    answerSaveQuestion(target, askedFolder, askedName);
    replaceText(m_dialog->DBEdit1, QStringLiteral("Baustelle Ungespeichert"));
    replaceText(m_dialog->DBEdit3, QStringLiteral("K. Neumann"));
    // Still typing in the field when the button is pressed.
    QTest::mouseClick(m_dialog->Button3, Qt::LeftButton);

    QVERIFY(errors().isEmpty());
    // The question starts in the documents folder, with a name built from the site name as typed
    // and not yet left.
    QCOMPARE(askedFolder, platform::documentsFolder());
    QCOMPARE(askedName, QStringLiteral("Report - Baustelle Ungespeichert.pdf"));
    // Page 1 is the cover, with the typed texts and the company name. Page 2 holds the log lines,
    // whose first message is "Programmstart".
    const QString cover = poppler::pageText(target, 1);
    QVERIFY2(cover.contains(QStringLiteral("Baustelle Ungespeichert")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("K. Neumann")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("Heizdienst Muster GmbH")), qPrintable(cover));
    QVERIFY(poppler::pageText(target, 2).contains(QStringLiteral("Programmstart")));

    // The export stored what it printed; the dialog stays open.
    QVERIFY(m_dialog && m_dialog->isVisible());
    // The export stored the typed name before writing. The settings table still holds the same
    // rows.
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("Baustelle Ungespeichert"));
    QCOMPARE(m_dm->dbPostavke.recordCount(), 4);
}

// What a PDF, full or short, shows is stored before it is written, screed
// details included; the status stays, and "Zurück" then has nothing to drop.
void TestCreateReportDialog::pdfStoresWhatItPrints_data()
{
    QTest::addColumn<bool>("shortProtocol");
    QTest::newRow("full protocol") << false;
    QTest::newRow("short protocol") << true;
}

void TestCreateReportDialog::pdfStoresWhatItPrints()
{
    QFETCH(bool, shortProtocol);
    open();
    const QString target = m_dir->filePath(QStringLiteral("protocol.pdf"));
    QString askedFolder;
    QString askedName;
    answerSaveQuestion(target, askedFolder, askedName);
    replaceText(m_dialog->DBEdit1, QStringLiteral("BV Müller"));
    replaceText(m_dialog->DBEdit6, QStringLiteral("Zementestrich"));
    // Button4 writes the short protocol and Button3 the full one.
    QTest::mouseClick(shortProtocol ? m_dialog->Button4 : m_dialog->Button3, Qt::LeftButton);
    QVERIFY(errors().isEmpty());
    QVERIFY(QFile::exists(target));
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("BV Müller"));
    QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("select screed_type from ScreedDetails")),
             QStringLiteral("Zementestrich"));
    // Writing a PDF stores the typed values but leaves log_status at 0. Only "Änderungen
    // speichern" sets it to 1.
    QCOMPARE(stored(QStringLiteral("log_status")), QStringLiteral("0"));
    // The editor lists the issue it just wrote.
    const QString listed = m_dialog->IssuesList->text();
    // The listed issue names the kind of PDF and its first issue number.
    QVERIFY2(listed.startsWith((shortProtocol ? QStringLiteral("Kurzprotokoll") : QStringLiteral("Protokoll"))
                               + QStringLiteral(", Ausgabe 1 vom ")),
             qPrintable(listed));
    QVERIFY2(listed.contains(QDir::toNativeSeparators(target)), qPrintable(listed));
    // After the export nothing is pending, so Zurück asks nothing and the stored name stays.
    QTest::mouseClick(m_dialog->Button1, Qt::LeftButton);
    QTRY_VERIFY(!m_dialog);
    QVERIFY(boxes().isEmpty());
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("BV Müller"));
    QCOMPARE(stored(QStringLiteral("log_status")), QStringLiteral("0"));
}

void TestCreateReportDialog::proposedNameHoldsNoPathSeparator()
{
    open();
    // The slash in the site name must not reach the proposed file name.
    replaceText(m_dialog->DBEdit1, QStringLiteral("Baustelle Sued/Nord"));
    QString askedName;
    m_dialog->askFileName = [&](QWidget *, const QString &, const QString &proposal) {
        askedName = proposal;
        // An empty optional stands for a cancelled save dialog, so nothing is written.
        return std::optional<QString>();
    };
    QTest::mouseClick(m_dialog->Button3, Qt::LeftButton);
    // The slash became a hyphen in the proposal.
    QCOMPARE(askedName, QStringLiteral("Report - Baustelle Sued-Nord.pdf"));
}

void TestCreateReportDialog::shortProtocolButton()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    open();
    QCOMPARE(m_dialog->Button4->text(), QStringLiteral("Kurzprotokoll"));
    // Beside the other two, moved along by what they grew to fit their captions.
    const auto missing = [](const QPushButton *button, int designed) { return std::max(0, button->sizeHint().width() - designed); };
    // The designed place is x 335, y 538, width 100 and height 25, shifted by the growth of
    // Button2 and Button3 and widened by Button4's own growth.
    QCOMPARE(m_dialog->Button4->geometry(),
             QRect(335 + missing(m_dialog->Button2, 145) + missing(m_dialog->Button3, 170), 538,
                   100 + missing(m_dialog->Button4, 100), 25));
    const QString target = m_dir->filePath(QStringLiteral("short.pdf"));
    QString askedFolder;
    QString askedName;
    answerSaveQuestion(target, askedFolder, askedName);
    replaceText(m_dialog->DBEdit1, QStringLiteral("Baustelle Ungespeichert"));
    replaceText(m_dialog->DBEdit6, QStringLiteral("Anhydritestrich"));
    QTest::mouseClick(m_dialog->Button4, Qt::LeftButton);

    QVERIFY(errors().isEmpty());
    QCOMPARE(askedFolder, platform::documentsFolder());
    QCOMPARE(askedName, QStringLiteral("Kurzprotokoll - Baustelle Ungespeichert.pdf"));
    // The reportSaved hook noted exactly the chosen file.
    QCOMPARE(m_saved, QStringList{target});
    const QString cover = poppler::pageText(target, 1);
    QVERIFY2(cover.contains(QStringLiteral("Baustelle Ungespeichert")), qPrintable(cover));
    // The two log lines at 08:00 and 09:00 give a run of one hour.
    QVERIFY2(cover.contains(QStringLiteral("Lauf: 1 Std. 0 Min.")), qPrintable(cover));
    QVERIFY2(cover.contains(QStringLiteral("Anhydritestrich")), qPrintable(cover));
    const QString days = poppler::pageText(target, poppler::pageWith(target, QStringLiteral("Tagesübersicht"), 2));
    QVERIFY2(days.contains(QStringLiteral("Tagesübersicht")) && days.contains(QStringLiteral("24.05.2018")), qPrintable(days));
    // The page count is taken from the "Pages:" line of pdfinfo. The last page, at least the
    // third, must carry "Seite: N von N" with N being that count.
    const int last = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler::run(QStringLiteral("pdfinfo"), {target})).captured(1).toInt();
    QVERIFY(last >= 3 && poppler::pageText(target, last).contains(QStringLiteral("Seite: %1 von %1").arg(last)));
    // Writing the short protocol leaves the dialog open.
    QVERIFY(m_dialog && m_dialog->isVisible());
    QCOMPARE(stored(QStringLiteral("site_name")), QStringLiteral("Baustelle Ungespeichert"));
}

void TestCreateReportDialog::cancelledSaveDialogWritesNothing_data()
{
    QTest::addColumn<bool>("shortProtocol");
    QTest::addColumn<QString>("siteName");
    QTest::addColumn<QString>("proposal");
    // An empty site name still gives a proposal, with nothing between the dash and ".pdf".
    QTest::newRow("full protocol") << false << QString() << QStringLiteral("Report - .pdf");
    QTest::newRow("short protocol") << true << QString() << QStringLiteral("Kurzprotokoll - .pdf");
    // Each of / : and " becomes a hyphen: "Halle 3/4: \"Nord\"" gives "Halle 3-4- -Nord-". The
    // space is kept.
    QTest::newRow("short protocol, a site name with refused characters")
        << true << QStringLiteral("Halle 3/4: \"Nord\"") << QStringLiteral("Kurzprotokoll - Halle 3-4- -Nord-.pdf");
}

void TestCreateReportDialog::cancelledSaveDialogWritesNothing()
{
    QFETCH(bool, shortProtocol);
    QFETCH(QString, siteName);
    QFETCH(QString, proposal);
    open();
    replaceText(m_dialog->DBEdit1, siteName);
    QString askedName;
    m_dialog->askFileName = [&](QWidget *, const QString &, const QString &proposal) {
        askedName = proposal;
        return std::optional<QString>();
    };
    QTest::mouseClick(shortProtocol ? m_dialog->Button4 : m_dialog->Button3, Qt::LeftButton);
    QCOMPARE(askedName, proposal);
    // The cancelled dialog noted no written file.
    QVERIFY(m_saved.isEmpty());
    // Only the database's own file, where the database is a file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), testsupport::onServer() ? QStringList() : QStringList{QStringLiteral("TarvLogs.db")});
    QVERIFY(errors().isEmpty());
}

void TestCreateReportDialog::exportFailureShowsItsCause_data()
{
    QTest::addColumn<bool>("shortProtocol");
    QTest::addColumn<QString>("name");   // in the database's folder
    QTest::addColumn<QString>("cause");  // the end of the message
    for (const bool shortProtocol : {false, true}) {
        const char *protocol = shortProtocol ? "short protocol" : "full protocol";
        // An empty cause makes the endsWith check always pass, so this row checks only the
        // message's start and the path.
        QTest::addRow("%s: no such folder", protocol) << shortProtocol << "no such folder/protocol.pdf" << QString();
        QTest::addRow("%s: the open database", protocol)
            << shortProtocol << "TarvLogs.db" << QStringLiteral("Das ist die geöffnete Datenbank.");
        QTest::addRow("%s: the database's journal", protocol)
            << shortProtocol << "TarvLogs.db-journal" << QStringLiteral("Die Datei gehört zur geöffneten Datenbank.");
        QTest::addRow("%s: a folder", protocol) << shortProtocol << "Ordner" << QStringLiteral("Das Ziel ist ein Ordner.");
    }
}

void TestCreateReportDialog::exportFailureShowsItsCause()
{
    QFETCH(bool, shortProtocol);
    QFETCH(QString, name);
    QFETCH(QString, cause);
    // The rows aimed at the database file or its journal need a local database file.
    if (testsupport::onServer() && name.startsWith(QLatin1String("TarvLogs.db")))
        QSKIP("the database is on the server: no file of it to guard");
    open();
    // The folder exists in every row, so the "Ordner" row aims at a folder and the missing folder
    // row aims at a path under a folder that does not exist.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Ordner")));
    const QString target = m_dir->filePath(name);
    // A snapshot of the database file, so a refused export can be shown to have left it byte for
    // byte.
    const QByteArray database = readBytes(m_path);
    // Whether the target existed before. The refused export must neither create it nor delete it.
    const bool existed = QFileInfo::exists(target);
    m_dialog->askFileName = [&](QWidget *, const QString &, const QString &) { return std::optional<QString>(target); };
    QStringList shown;
    // The error text is collected instead of being shown in a box.
    m_dialog->showExportError = [&](QWidget *, const QString &text) { shown << text; };
    QTest::mouseClick(shortProtocol ? m_dialog->Button4 : m_dialog->Button3, Qt::LeftButton);
    // One message, beginning with the fixed heading, naming the target with native separators and
    // ending with the row's cause.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("The following error(s) have occured:\n")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(QDir::toNativeSeparators(target)), qPrintable(shown.first()));
    QVERIFY2(shown.first().endsWith(cause), qPrintable(shown.first()));
    QCOMPARE(QFileInfo::exists(target), existed);
    QCOMPARE(readBytes(m_path), database);
    // The failure leaves one header record, the open dialog and the row in edit state, and no file
    // is noted as saved.
    QCOMPARE(m_dm->dbHeader.recordCount(), 1);
    QVERIFY(m_dialog && m_dialog->isVisible());
    QCOMPARE(m_dm->dbHeader.state(), core::data::TableObject::State::Edit);
    QVERIFY(m_saved.isEmpty());
}

void TestCreateReportDialog::dateField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("storedDate");
    // A short regional date without leading zeros is accepted and stored as 2018-06-01.
    QTest::newRow("a regional short date") << QStringLiteral("1.6.2018") << QString() << QStringLiteral("2018-06-01");
    // An empty entry clears the date, so the stored column reads back empty.
    QTest::newRow("empty entry clears the date") << QString() << QString() << QString();
    // 31.02.2018 is no calendar date. It is refused, and the focus stays in the field.
    QTest::newRow("no date: refused, focus stays")
        << QStringLiteral("31.02.2018") << QStringLiteral("'31.02.2018' is not a valid date.") << QString();
}

void TestCreateReportDialog::dateField()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    QFETCH(QString, storedDate);
    open();
    // The report_date 2018-01-02 from open() is shown in German form.
    QCOMPARE(m_dialog->DBEdit5->text(), QStringLiteral("02.01.2018"));
    replaceText(m_dialog->DBEdit5, typed);
    QTest::keyClick(m_dialog->DBEdit5, Qt::Key_Tab);
    if (!error.isEmpty()) {
        QCOMPARE(takeErrors(), QStringList{error});
        // The refused field keeps the focus, so the user must correct it before moving on.
        QCOMPARE(QApplication::focusWidget(), m_dialog->DBEdit5);
        return;
    }
    QVERIFY(errors().isEmpty());
    // On to the screed details below it.
    QCOMPARE(QApplication::focusWidget(), m_dialog->ScreedTypes);
    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("report_date")), storedDate);
}

void TestCreateReportDialog::validDateAfterARefusedOneShowsFormatted_data()
{
    QTest::addColumn<int>("confirm");
    QTest::newRow("left with Tab") << int(Qt::Key_Tab);
    QTest::newRow("confirmed with Enter") << int(Qt::Key_Return);
}

void TestCreateReportDialog::validDateAfterARefusedOneShowsFormatted()
{
    QFETCH(int, confirm);
    open();
    // The real error box, answered as the user does.
    showRealBoxes();
    QStringList shown;
    // The real error box is answered with Return, as a user would do.
    testsupport::whenModal<QMessageBox>([&shown](QMessageBox *box) {
        shown << box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    replaceText(m_dialog->DBEdit5, QStringLiteral("31.02.2020"));
    QTest::keyClick(m_dialog->DBEdit5, Qt::Key_Tab);
    QCOMPARE(shown, QStringList{QStringLiteral("'31.02.2020' is not a valid date.")});
    // The window system gives the dialog back its activation when the box closes.
    QApplication::setActiveWindow(m_dialog);
    QTRY_COMPARE(QApplication::focusWidget(), m_dialog->DBEdit5);

    // The two-digit year 19 is read as 2019, and the field then shows the date in full form. Tab
    // moves on to the kind list, while Enter keeps the focus in the field.
    replaceText(m_dialog->DBEdit5, QStringLiteral("2.3.19"));
    QTest::keyClick(m_dialog->DBEdit5, Qt::Key(confirm));
    // The second, valid date brought no further error box.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(m_dialog->DBEdit5->text(), QStringLiteral("02.03.2019"));
    QCOMPARE(QApplication::focusWidget(), confirm == Qt::Key_Tab ? static_cast<QWidget *>(m_dialog->ScreedTypes)
                                                                  : static_cast<QWidget *>(m_dialog->DBEdit5));
    QTest::mouseClick(m_dialog->Button2, Qt::LeftButton);
    QCOMPARE(stored(QStringLiteral("report_date")), QStringLiteral("2019-03-02"));
}

// Site name, address and author of an earlier protocol come back as a
// completion while typing, chosen with the keys; the address whole, with its
// line break.
void TestCreateReportDialog::earlierEntriesAreOfferedWhileTyping()
{
    // A second log, of an earlier protocol with status 1, supplies the entries offered: its site
    // name, its two-line address and its author.
    testsupport::LogDatabaseBuilder(m_path).log("earlier", "Lindenweg 4", 1,
                                                {{"site_address", "Lindenweg 4\n12345 Stadt"}, {"created_by", "Meier"}});
    open();
    // Types into the field and waits for the popup. It checks the first offer, then selects it
    // with Down and accepts it with Return, after which the popup must close.
    const auto choose = [](QWidget *edit, QCompleter *completer, const QString &typed, const QString &first) {
        replaceText(edit, typed);
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(completer->completionModel()->index(0, 0).data().toString(), first);
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QTRY_VERIFY(!completer->popup()->isVisible());
    };
    choose(m_dialog->DBEdit1, m_dialog->DBEdit1->completer(), QStringLiteral("linden"), QStringLiteral("Lindenweg 4"));
    QCOMPARE(m_dialog->DBEdit1->text(), QStringLiteral("Lindenweg 4"));
    // "EIE" finds "Meier", so the completion ignores case and matches inside an entry, as "linden"
    // matched "Lindenweg 4".
    choose(m_dialog->DBEdit3, m_dialog->DBEdit3->completer(), QStringLiteral("EIE"), QStringLiteral("Meier"));
    QCOMPARE(m_dialog->DBEdit3->text(), QStringLiteral("Meier"));
    // The address list, one line each, picked with the mouse: the memo takes the address whole.
    QCompleter *addresses = m_dialog->DBMemo1->findChild<QCompleter *>();
    QVERIFY(addresses);
    replaceText(m_dialog->DBMemo1, QStringLiteral("12345"));
    QTRY_VERIFY(addresses->popup()->isVisible());
    QAbstractItemView *list = addresses->popup();
    const QModelIndex first = list->model()->index(0, 0);
    // The list shows the address on one line, its line break shown as ", ". A click writes it back
    // into the memo with the line break.
    QCOMPARE(first.data().toString(), QStringLiteral("Lindenweg 4, 12345 Stadt"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    QCOMPARE(m_dialog->DBMemo1->toPlainText(), QStringLiteral("Lindenweg 4\n12345 Stadt"));
    QVERIFY(errors().isEmpty());
}

void TestCreateReportDialog::mailAfterSaving_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("told");
    QTest::newRow("the mail program takes it") << 0 << QString();
    QTest::newRow("no mail program") << 3 << QStringLiteral("Es ist kein E-Mail-Programm eingerichtet");
    QTest::newRow("the mail program fails") << 4 << QStringLiteral("Das E-Mail-Programm hat die Nachricht nicht angelegt");
}

// "Per E-Mail senden" in the box after saving hands the PDF to the mail
// program (here a stand-in for xdg-email that notes its arguments); when that
// fails the user is told why, and the PDF stays.
void TestCreateReportDialog::mailAfterSaving()
{
#ifdef Q_OS_WIN
    QSKIP("Windows hands the mail to Simple MAPI, not to xdg-email");
#else
    QFETCH(int, code);
    QFETCH(QString, told);
    // This folder holds an executable script named xdg-email, put first on PATH. It writes each
    // argument on its own line into call.txt and exits with the row's code.
    QTemporaryDir tools;
    const QString record = tools.filePath(QStringLiteral("call.txt"));
    QFile script(tools.filePath(QStringLiteral("xdg-email")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\nexit %2\n").arg(record).arg(code).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeUser);
    const QByteArray path = qgetenv("PATH");
    // The PATH saved here is restored right after the export, so later tests find the usual
    // programs.
    qputenv("PATH", tools.path().toLocal8Bit() + ':' + path);

    // savedBox true: the dialog shows its own box after saving, which holds the mail button.
    open(0, true);
    const QString target = m_dir->filePath(QStringLiteral("Protokoll Linde.pdf"));
    QString askedFolder;
    QString askedName;
    answerSaveQuestion(target, askedFolder, askedName);
    replaceText(m_dialog->DBEdit1, QStringLiteral("Lindenweg 4"));
    // Runs on the box that appears after saving. It finds the mail button by its caption and
    // clicks it.
    testsupport::whenModal<QMessageBox>([&](QMessageBox *saved) {
        QAbstractButton *mail = nullptr;
        for (QAbstractButton *button : saved->buttons())
            if (button->text() == QStringLiteral("Per E-Mail senden"))
                mail = button;
        QVERIFY(mail);
        QTest::mouseClick(mail, Qt::LeftButton);
    });
    // Button3 writes the full protocol, which opens the box handled above.
    QTest::mouseClick(m_dialog->Button3, Qt::LeftButton);
    testsupport::endModalWatchers();
    qputenv("PATH", path);

    QFile call(record);
    QVERIFY(call.open(QIODevice::ReadOnly));
    // The script was called with the subject, built from the typed site name, and with the written
    // PDF as attachment.
    QCOMPARE(QString::fromUtf8(call.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("--subject"), QStringLiteral("Aufheizprotokoll Lindenweg 4"),
                          QStringLiteral("--attach"), target}));
    // The PDF stays whether the mail program took it or not.
    QVERIFY(QFile::exists(target));
    const QStringList warnings = takeErrors();
    if (told.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    } else {
        // A failing mail program gives one warning. It starts with the fixed sentence and the
        // row's cause and ends with the PDF's path in native form.
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().startsWith(QStringLiteral("Das Protokoll kann nicht per E-Mail gesendet werden. ") + told),
                 qPrintable(warnings.first()));
        QVERIFY2(warnings.first().endsWith(QDir::toNativeSeparators(target)), qPrintable(warnings.first()));
    }
#endif
}

TARV_TEST_MAIN(TestCreateReportDialog)
#include "test_create_report_dialog.moc"
