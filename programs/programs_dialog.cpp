// The program editor: every button works on the cursor of the data module's Programs table.
#include "programs/programs_dialog.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/common/record_id.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/programs/program_checks.h"
#include "core/programs/program_file_export.h"
#include "core/programs/program_file_reader.h"
#include "core/programs/program_import.h"
#include "programs/device_programs_dialog.h"
#include "programs/program_chart.h"
#include "programs/programs_overview.h"
#include "widgets/db_edit.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Places a label at a fixed position; adjustSize fits the label to its text, because the form uses
// absolute positions and no layout.
QLabel *fieldLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// An edit bound to one field of the data source, at a fixed geometry, like every control on this
// form.
widgets::DBEdit *boundEdit(QWidget *parent, const char *name, core::data::DataSource *source, const QString &field,
                        const QRect &geometry)
{
    auto *edit = new widgets::DBEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setDataSource(source, field);
    return edit;
}

// The picture is loaded from the programs_icons resource as ":/programs/icons/<picture>.svg", so
// the constructor must initialise that resource before the first call.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                        const char *picture, const QRect &geometry)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(QIcon(QStringLiteral(":/programs/icons/%1.svg").arg(QLatin1String(picture))));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Pressing a tool button leaves the focus, and the text being typed, in its edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    return button;
}

// The first note under the picture. For example, 1 day and three sequence items give "1 Tag, 3
// Werte (gestrichelt: nach Programmende)"; a missing day count gives "keine Anzahl der Tage", and
// exactly one item gives "Wert".
QString daysAndValues(const core::programs::ProgramValues &program)
{
    const qsizetype values = core::programs::sequenceItems(program.sequence).size();
    const QString days = !program.days     ? QStringLiteral("keine Anzahl der Tage")
                         : *program.days == 1 ? QStringLiteral("1 Tag")
                                              : QStringLiteral("%1 Tage").arg(*program.days);
    return QStringLiteral("%1, %2 %3 (gestrichelt: nach Programmende)\n"
                          "Wie sich die Werte auf die Tage verteilen, legt das Gerät fest.")
        .arg(days, QString::number(values), values == 1 ? QStringLiteral("Wert") : QStringLiteral("Werte"));
}

// Programs named in a question, and findings named per program; the rest are
// counted, so that the box fits on the screen.
constexpr int kProgramsNamed = 8;
constexpr int kFindingsNamed = 6;

} // namespace

// Builds a form with fixed geometry over DM's Programs table; each edit shows a field of the
// current row, and each button acts on that row.
Tfrm_programs::Tfrm_programs(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , DM(dm)
{
    // The tool button pictures live in this static library's resources, which
    // the linker would otherwise leave out.
    Q_INIT_RESOURCE(programs_icons);
    widgets::setUpDialog(this, QStringLiteral("frm_programs"), QStringLiteral("Programme"), QSize(1114, 444));

    // All four edits are bound through this one source, so they always show the same current row.
    core::data::DataSource *source = &DM.dsPrograms;
    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // "Zurück" is the only push button; every other action is a tool button.
    Button1->setGeometry(711, 411, 75, 25);
    // Enter in an edit takes over its text; it must not close the dialog.
    Button1->setAutoDefault(false);

    Label2 = fieldLabel(this, "Label2", QStringLiteral("Name"), 16, 10);
    DBEdit1 = boundEdit(this, "DBEdit1", source, core::schema::fields::program_name, QRect(16, 32, 761, 24));
    Label3 = fieldLabel(this, "Label3", QStringLiteral("Anzahl der Tage"), 16, 88);
    DBEdit2 = boundEdit(this, "DBEdit2", source, core::schema::fields::days, QRect(16, 112, 139, 24));
    Label4 = fieldLabel(this, "Label4", QStringLiteral("Temperaturen ( bitte mit , trennen)"), 16, 168);
    // The comma-separated temperatures that the picture turns into steps, one per item.
    DBEdit3 = boundEdit(this, "DBEdit3", source, core::schema::fields::sequence, QRect(16, 200, 761, 24));
    Label1 = fieldLabel(this, "Label1", QStringLiteral("Temperatur nach Programmende"), 16, 248);
    DBEdit4 = boundEdit(this, "DBEdit4", source, core::schema::fields::end_temperature, QRect(16, 272, 57, 24));

    // The button numbers do not follow their places: from left to right the row reads 1, 3, 4, 5,
    // 2, and 6 and 7 sit under the picture.
    SpeedButton1 = toolButton(this, "SpeedButton1", QStringLiteral("Vorheriges"), QStringLiteral("Vorheriges Programm"),
                              "previous", QRect(16, 336, 121, 49));
    SpeedButton3 = toolButton(this, "SpeedButton3", QStringLiteral("Löschen"), QStringLiteral("Aus der Datenbank gelöscht"),
                              "delete", QRect(152, 336, 121, 49));
    SpeedButton4 = toolButton(this, "SpeedButton4", QStringLiteral("Export"),
                              QStringLiteral("Änderungen an das Gerät übertragen"), "export", QRect(288, 336, 121, 49));
    SpeedButton5 = toolButton(this, "SpeedButton5", QStringLiteral("Neues Programm"), QStringLiteral("Neues Aufheizprogramm"),
                              "new", QRect(424, 336, 161, 49));
    SpeedButton2 = toolButton(this, "SpeedButton2", QStringLiteral("Nächstes"), QStringLiteral("Nächstes Programm"),
                              "next", QRect(665, 336, 121, 49));
    // "Nächstes" shows its picture right of the caption.
    SpeedButton2->setLayoutDirection(Qt::RightToLeft);

    // Beside the fields: the picture of the program and the way to the other programs.
    Chart = new programs::ProgramChart(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    // The picture starts at x 808, right of the widest edits, which end at 777.
    Chart->setGeometry(808, 10, 290, 200);
    // The explanation and every finding under the picture, wrapped to its
    // width; when a wide font or many findings need more room than there is
    // above the buttons, the stretch scrolls.
    Notes = new QScrollArea(this);
    Notes->setObjectName(QStringLiteral("Notes"));
    // The notes fill the space between the bottom of the picture (y 210) and the tool buttons at y
    // 336.
    Notes->setGeometry(808, 214, 290, 116);
    Notes->setFrameShape(QFrame::NoFrame);
    // With a resizable widget and no horizontal scroll bar, the notes take the viewport's width,
    // which is what lets the labels wrap; only vertical scrolling is left.
    Notes->setWidgetResizable(true);
    Notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *notes = new QWidget;
    notes->setAutoFillBackground(false);
    // Neither the notes widget nor the viewport paints a background, so the dialog's own
    // background shows through.
    Notes->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(notes);
    column->setContentsMargins(0, 0, 0, 0);
    Label5 = new QLabel(notes);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label6 = new QLabel(notes);
    Label6->setObjectName(QStringLiteral("Label6"));
    // Label6 holds the findings, in the same red that the program table uses for its findings
    // column.
    Label6->setStyleSheet(QStringLiteral("color: #b02010"));
    for (QLabel *label : {Label5, Label6}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(label);
    }
    // The stretch keeps both labels at the top when they need less height than the area has.
    column->addStretch();
    Notes->setWidget(notes);
    SpeedButton6 = toolButton(this, "SpeedButton6", QStringLiteral("Übersicht"), QStringLiteral("Alle Programme im Überblick"),
                              "overview", QRect(808, 336, 121, 49));
    SpeedButton7 = toolButton(this, "SpeedButton7", QStringLiteral("Vom Gerät lesen"),
                              QStringLiteral("Programme vom USB-Stick des Geräts übernehmen"), "read", QRect(937, 336, 161, 49));

    // Only Zurück and the four edits take part in tabbing; the tool buttons take no focus at all.
    setTabOrder(Button1, DBEdit1);
    setTabOrder(DBEdit1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    Button1->setFocus();

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton2Click(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton3Click(); }); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton4Click(); }); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton5Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([&] { Button1Click(); }); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton6Click(); }); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { widgets::guarded([&] { SpeedButton7Click(); }); });
    // The edits show the current row and what is typed; the picture follows them.
    for (widgets::DBEdit *edit : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        connect(edit, &QLineEdit::textChanged, this, [this] { followTyping(); });

    // Typing into an empty table would start a row without identifier and
    // defaults; the edits wait for "Neues Programm" instead.
    connect(source, &core::data::DataSource::rowsReset, this, [this] { followEmptyTable(); });
    // Together with the other three signals, this keeps the edits read-only exactly while the
    // table has no row, including after the last row is removed.
    connect(source, &core::data::DataSource::stateChanged, this, [this] { followEmptyTable(); });
    connect(source, &core::data::DataSource::rowRemoved, this, [this] { followEmptyTable(); });
    connect(source, &core::data::DataSource::rowInserted, this, [this] { followEmptyTable(); });
    // The signals only report later changes, so the state at opening is set here.
    followEmptyTable();
    // Fills the picture and the notes for the row that is current when the dialog opens.
    followTyping();
}

void Tfrm_programs::setProgramFilePrompt(programs::ProgramFilePrompt prompt)
{
    // The export and read buttons call whatever prompt is set here, so a prompt that returns a
    // file name without a dialog can stand in for the folder picker.
    m_programFilePrompt = std::move(prompt);
}

void Tfrm_programs::followEmptyTable()
{
    // Checked on the table itself: after the last row is deleted, the edits stay read-only until
    // "Neues Programm" appends a row.
    const bool noRow = DM.dbPrograms.isEmpty();
    for (widgets::DBEdit *edit : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        edit->setReadOnly(noRow);
}

void Tfrm_programs::CheckPolja()
{
    const QVariant status = DM.dbPrograms.value(core::schema::fields::program_status);
    // Only status 1 locks a program; a null or any other value leaves it editable.
    const bool locked = !status.isNull() && status.toInt() == 1;
    DBEdit2->setEnabled(!locked);
    DBEdit3->setEnabled(!locked);
    DBEdit4->setEnabled(!locked);
    // A locked program keeps an editable name but cannot have its values changed or be deleted.
    SpeedButton3->setVisible(!locked);
}

QString Tfrm_programs::findingsQuestion() const
{
    // Asked over what the edits show, before the typing reaches the row: a
    // "Nein" then leaves it typed, and Esc in the edit still brings back the
    // stored value.
    const core::programs::ProgramValues program = shownProgram();
    const QList<core::programs::ProgramFinding> findings = core::programs::programFindings(program);
    // An empty string means there is nothing to ask, and callers save without a question.
    if (findings.isEmpty())
        return {};
    // For example, "Das Programm „A“ hat auffällige Werte:", then the findings as bullet points,
    // at most kFindingsNamed of them named, then the question.
    return QStringLiteral("Das Programm „%1“ hat auffällige Werte:\n\n%2\n\nSpeichern trotzdem?")
        .arg(program.name, core::programs::findingsText(findings, QStringLiteral("• "), kFindingsNamed));
}

void Tfrm_programs::refuseNonNumbers()
{
    // A number edit's text that is no number is refused with the field's own
    // message before any question about the values.
    for (widgets::DBEdit *edit : {DBEdit2, DBEdit4}) {
        // Only the two number edits are checked, and an empty text is left alone; writing the
        // unreadable text through the edit is what brings up the field's refusal.
        if (!edit->text().isEmpty() && !core::common::tryTextToInt(edit->text()))
            edit->updateRecord();
    }
}

bool Tfrm_programs::CheckEdit()
{
    // With the row not in edit there is nothing to save, and the caller goes on at once.
    if (!DM.dbPrograms.isEditing())
        return true;
    refuseNonNumbers();
    const QString question = findingsQuestion();
    // "Nein" returns false: the caller stays on the row, and the typing stays in the edits.
    if (!question.isEmpty() && !widgets::askYesNo(this, question))
        return false;
    // The edits' texts are copied into the row before the post, so the text last typed in the
    // focused edit is saved too.
    takeOverTyping();
    DM.dbPrograms.post();
    return true;
}

bool Tfrm_programs::settleBeforeClosing()
{
    // Like CheckEdit, but with a third answer: "Nein" throws the changes away and still lets the
    // dialog close, and "Abbrechen" keeps it open; true means closing may go on.
    if (!DM.dbPrograms.isEditing())
        return true;
    refuseNonNumbers();
    const QString question = findingsQuestion();
    if (!question.isEmpty()) {
        switch (widgets::askYesNoCancel(this, question)) {
        case widgets::Answer::Yes:
            break;
        case widgets::Answer::No:
            // Leaving without the changes: the row is as stored, the edits show it.
            DM.dbPrograms.cancel();
            // After the cancel, the row's stored status may lock it again, so the enabled state is
            // worked out anew.
            CheckPolja();
            return true;
        case widgets::Answer::Cancel:
            return false;
        }
    }
    // Reached on "Ja" or when there are no findings: the typing is saved before closing.
    takeOverTyping();
    DM.dbPrograms.post();
    return true;
}

void Tfrm_programs::takeOverTyping()
{
    // Each edit writes its current text into its field of the current row.
    for (widgets::DBEdit *edit : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
        edit->updateRecord();
}

bool Tfrm_programs::confirmExport()
{
    // The programs are numbered by their place in this list, starting at 1, which is the number
    // the question shows.
    const QList<core::programs::ProgramValues> kept = core::programs::programsToKeep(DM.dbPrograms);
    QStringList named;
    int withFindings = 0;
    for (int n = 0; n < kept.size(); ++n) {
        const QList<core::programs::ProgramFinding> findings = core::programs::programFindings(kept.at(n));
        if (findings.isEmpty())
            continue;
        // Each program with findings is counted, but only the first kProgramsNamed get their text;
        // with 10 such programs, 8 are named and the list ends with "… und 2 weitere Programme."
        if (++withFindings <= kProgramsNamed)
            named << QStringLiteral("Programm %1 „%2“:\n%3")
                         .arg(QString::number(n + 1), kept.at(n).name, core::programs::findingsText(findings, QStringLiteral("   • "), kFindingsNamed));
    }
    if (withFindings == 0)
        return true;
    if (withFindings > kProgramsNamed)
        named << QStringLiteral("… und %1 weitere Programme.").arg(withFindings - kProgramsNamed);
    return widgets::askYesNo(this, QStringLiteral("Diese Programme haben auffällige Werte:\n\n%1\n\nTrotzdem exportieren?")
                                       .arg(named.join(QStringLiteral("\n\n"))));
}

core::programs::ProgramValues Tfrm_programs::shownProgram() const
{
    // Built from the edits' texts, not from the row; days and end temperature go through
    // tryTextToInt, so a text it cannot read gives no number.
    return core::programs::ProgramValues{DBEdit1->text(), core::common::tryTextToInt(DBEdit2->text()), DBEdit3->text(),
                               core::common::tryTextToInt(DBEdit4->text())};
}

void Tfrm_programs::followTyping()
{
    // Runs on every keystroke in any of the four edits, so the picture and notes always show what
    // is typed, saved or not.
    const core::programs::ProgramValues program = shownProgram();
    Chart->setProgram(program);
    Label5->setText(daysAndValues(program));
    // With no row the edits are empty and read-only, and findings on them would flag a program
    // that does not exist, so none are shown.
    const QList<core::programs::ProgramFinding> findings = DM.dbPrograms.isEmpty() ? QList<core::programs::ProgramFinding>()
                                                                         : core::programs::programFindings(program);
    Label6->setText(core::programs::findingsText(findings));
    Label6->setVisible(!findings.isEmpty());
}

void Tfrm_programs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show caused by the program itself, such as exec(), runs FormShow; a show the window
    // system causes, such as restoring from a minimised state, does not.
    if (!event->spontaneous())
        widgets::guarded([&] { FormShow(); });
}

void Tfrm_programs::FormShow()
{
    // Sets the enabled state for the row that is current when the dialog opens.
    CheckPolja();
}

void Tfrm_programs::SpeedButton1Click()
{
    if (!CheckEdit())
        return;
    // Moves only after the edit was saved or the save was refused; CheckPolja then sets the lock
    // state for the row that is now current.
    DM.dbPrograms.prior();
    CheckPolja();
}

void Tfrm_programs::SpeedButton2Click()
{
    if (!CheckEdit())
        return;
    DM.dbPrograms.next();
    CheckPolja();
}

void Tfrm_programs::SpeedButton3Click()
{
    // Deletes the current row without a question; the Delete button is hidden for locked rows, so
    // only unlocked rows get here.
    DM.dbPrograms.remove();
    CheckPolja();
}

void Tfrm_programs::SpeedButton4Click()
{
    // The file is asked for first; a cancelled prompt leaves the edits and the row untouched.
    const QString fileName = m_programFilePrompt(this, programs::ProgramFileUse::Export);
    if (fileName.isEmpty())
        return;
    try {
        // The typing is copied into the row, but not posted, before confirmExport reads the table.
        takeOverTyping();
        // A "Nein" to the findings question ends the export without any message.
        if (!confirmExport())
            return;
        core::programs::exportPrograms(DM, fileName);
    } catch (const std::exception &e) {
        // The export may have moved the cursor before it failed.
        CheckPolja();
        showHandledError(core::common::errorText(e));
        return;
    }
    // The success message appears only when the export returned without an exception.
    widgets::showMessageBox(this, QStringLiteral("Aktualisierung erfolgreich."), widgets::BoxIcon::Information);
    CheckPolja();
}

void Tfrm_programs::showHandledError(const QString &text)
{
    widgets::showMessageBox(this, text);
}

void Tfrm_programs::SpeedButton5Click()
{
    if (!CheckEdit())
        return;
    core::data::TableObject &programs = DM.dbPrograms;
    // The edits are enabled here because CheckPolja may have disabled them for a locked row that
    // was current before.
    programs.append();
    DBEdit2->setEnabled(true);
    DBEdit3->setEnabled(true);
    DBEdit4->setEnabled(true);
    // A new row gets a fresh identifier, a default name and an end temperature of 25, while days
    // and sequence stay empty; this is why typing into an empty table is blocked until this button
    // is used.
    programs.setValue(core::schema::fields::program_id, core::common::newRecordId());
    programs.setValue(core::schema::fields::program_name, QStringLiteral("Neues Aufheizprogramm"));
    programs.setValue(core::schema::fields::end_temperature, 25);
}

void Tfrm_programs::Button1Click()
{
    // close() still goes through closeEvent, which settles again before the dialog really closes.
    if (settleBeforeClosing())
        close();
}

void Tfrm_programs::SpeedButton6Click()
{
    if (!CheckEdit())
        return;
    core::data::TableObject &table = DM.dbPrograms;
    QList<core::programs::ProgramValues> all;
    QList<bool> locked;
    // The status field's index is looked up once; each row is then locked by the same rule as
    // CheckPolja, status 1.
    const int status = table.requiredFieldIndex(core::schema::fields::program_status);
    for (int row = 0; row < table.recordCount(); ++row) {
        all.append(core::programs::programAt(table, row));
        const QVariant value = table.valueAt(row, status);
        locked.append(!value.isNull() && value.toInt() == 1);
    }
    // The overview gets the current row to start from; chosenRow is a row of the same table, and
    // the cursor moves there only when the overview is accepted.
    programs::ProgramsOverview overview(all, locked, table.currentIndex(), this);
    if (overview.exec() != QDialog::Accepted)
        return;
    table.moveTo(overview.chosenRow());
    CheckPolja();
}

void Tfrm_programs::SpeedButton7Click()
{
    // The current edit is settled first, because reading the file ends with rows being added to
    // the table.
    if (!CheckEdit())
        return;
    const QString fileName = m_programFilePrompt(this, programs::ProgramFileUse::Read);
    if (fileName.isEmpty())
        return;
    QList<core::programs::ProgramValues> read;
    try {
        // Only core::common::Error is caught here; any other exception leaves the method and
        // reaches the guard around the click handler.
        read = core::programs::readProgramFile(fileName);
    } catch (const core::common::Error &e) {
        showHandledError(e.text());
        return;
    }
    QList<core::programs::ProgramValues> stored;
    // Every stored row is compared against, so each program from the stick can be marked new, same
    // or differing.
    for (int row = 0; row < DM.dbPrograms.recordCount(); ++row)
        stored.append(core::programs::programAt(DM.dbPrograms, row));
    programs::DevicePrograms choice(read, stored, this);
    // Cancelling, or accepting with nothing checked, ends without a message.
    if (choice.exec() != QDialog::Accepted || choice.picked().isEmpty())
        return;
    int taken = 0;
    try {
        // takeInPrograms returns how many programs it took in; with 3 picked and 2 taken, the
        // message reads "2 von 3 Programmen übernommen."
        taken = core::programs::takeInPrograms(DM, choice.picked());
    } catch (const std::exception &e) {
        CheckPolja();
        showHandledError(core::common::errorText(e));
        return;
    }
    CheckPolja();
    widgets::showMessageBox(this, QStringLiteral("%1 von %2 Programmen übernommen.").arg(taken).arg(choice.picked().size()),
                            widgets::BoxIcon::Information);
}

void Tfrm_programs::closeEvent(QCloseEvent *event)
{
    // The close box keeps typed input as "Zurück" does; a refused save keeps the dialog open.
    bool saved = false;
    // If settleBeforeClosing throws, saved stays false and the close is ignored, so the dialog
    // stays open.
    widgets::guarded([&] { saved = settleBeforeClosing(); });
    if (!saved) {
        // Ignoring the event keeps the dialog open with its typing.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tfrm_programs::keyPressEvent(QKeyEvent *event)
{
    // The dialog has no cancel button: Esc does not close it (in an edit it
    // takes back the text typed there instead).
    if (event->key() == Qt::Key_Escape) {
        // Accepting stops the key here, so QDialog's own Esc handling, which rejects and closes
        // the dialog, never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
