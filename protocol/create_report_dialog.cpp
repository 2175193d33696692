// The protocol editor: data-aware fields over the current LogHeader row and its screed details, saving and the PDF export.
#include "protocol/create_report_dialog.h"
#include "protocol/earlier_entries_completion.h"
#include "protocol/log_notes_panel.h"

#include "core/common/error.h"
#include "core/data/changed_elsewhere.h"
#include "core/analysis/reference_values.h"
#include "core/data/data_module.h"
#include "core/logs/log_notes.h"
#include "core/logs/log_identity.h"
#include "core/logs/log_rules.h"
#include "core/protocol/pdf_file_name.h"
#include "core/protocol/protocol_layout.h"
#include "core/protocol/protocol_report.h"
#include "core/protocol/short_protocol_report.h"
#include "platform/documents_folder.h"
#include "platform/mail_message.h"
#include "widgets/db_edit.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"
#include "widgets/log_refused_save.h"

#include <QDesktopServices>
#include <QDir>
#include <QCloseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>

core::protocol::CompanyTexts Tfrm_createreport::companyTexts;

namespace {

// The designed width of the panel inside the scrolling area, from which the
// fields stretch with the area's width.
constexpr int designedPanelWidth = 772;
constexpr int fieldWidth = 631;
constexpr int notesTop = 990;
constexpr int panelHeight = notesTop + TLogNotesPanel::designedHeight + 10;

std::optional<QString> systemSaveDialog(QWidget *parent, const QString &folder, const QString &proposal)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("*.pdf"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

void errorBox(QWidget *parent, const QString &text)
{
    widgets::showMessageBox(parent, text);
}

// The saved PDF: opened, or handed to the mail program as a new message's
// attachment under the subject; without a mail program the user is told so
// and the PDF stays where it was saved.
void offerToOpen(QWidget *parent, const QString &path, const QString &mailSubject)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Protokoll als PDF speichern"),
                    QStringLiteral("Das Protokoll wurde gespeichert:\n%1").arg(QDir::toNativeSeparators(path)),
                    QMessageBox::NoButton, parent);
    QPushButton *open = box.addButton(QStringLiteral("Öffnen"), QMessageBox::AcceptRole);
    QPushButton *mail = box.addButton(QStringLiteral("Per E-Mail senden"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Ok);
    box.setDefaultButton(open);
    box.exec();
    if (box.clickedButton() == open) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    } else if (box.clickedButton() == mail) {
        const QString reason = platform::composeMail(mailSubject, path);
        if (!reason.isEmpty())
            widgets::showMessageBox(parent, QStringLiteral("Das Protokoll kann nicht per E-Mail gesendet werden. %1\n"
                                                           "Es bleibt gespeichert unter:\n%2")
                                                .arg(reason, QDir::toNativeSeparators(path)),
                                    widgets::BoxIcon::Warning);
    }
}

// The panel reports its width changes so that the fields can stretch with it.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget *watched, std::function<void(int)> onResize)
        : QObject(watched), m_onResize(std::move(onResize))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize(static_cast<QWidget *>(watched)->width());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_onResize;
};

} // namespace

Tfrm_createreport::Tfrm_createreport(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , askFileName(systemSaveDialog)
    , showExportError(errorBox)
    , reportSaved([this](QWidget *parent, const QString &path) { offerToOpen(parent, path, mailSubject()); })
    , m_dm(dm)
{
    widgets::setUpDialog(this, QStringLiteral("frm_createreport"), QStringLiteral("Protokoll erstellen"), QSize(794, 571));

    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setGeometry(711, 538, 75, 25);
    Button2 = new QPushButton(QStringLiteral("Änderungen speichern"), this);
    Button2->setGeometry(8, 538, 145, 25);
    Button3 = new QPushButton(QStringLiteral("Protokoll als PDF speichern"), this);
    Button3->setGeometry(159, 538, 170, 25);
    Button4 = new QPushButton(QStringLiteral("Kurzprotokoll"), this);
    Button4->setGeometry(335, 538, 100, 25);
    for (QPushButton *button : {Button1, Button2, Button3, Button4}) {
        // Enter in a field must not press a button.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setGeometry(10, 10, 774, 500);
    ScrollBox1->setFrameStyle(QFrame::Box | QFrame::Plain);
    ScrollBox1->setLineWidth(1);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);   // a container, not a stop of the tab order
    auto *panel = new QWidget;
    panel->setMinimumHeight(panelHeight);
    // In place first, so that the labels size themselves in the dialog's font.
    ScrollBox1->setWidget(panel);
    buildFields(panel);
    new ResizeWatcher(panel, [this](int width) { stretchFields(width); });

    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, DBEdit1);
    setTabOrder(DBEdit1, DBMemo1);
    setTabOrder(DBMemo1, DBEdit2);
    setTabOrder(DBEdit2, DBEdit3);
    setTabOrder(DBEdit3, DBEdit4);
    setTabOrder(DBEdit4, DBEdit5);
    setTabOrder(DBEdit5, ScreedTypes);
    setTabOrder(ScreedTypes, DBEdit7);
    setTabOrder(DBEdit7, DBEdit8);
    setTabOrder(DBEdit8, DBEdit9);
    setTabOrder(DBEdit9, DBEdit10);
    setTabOrder(DBEdit10, NotesPanel->CmTable);
    setTabOrder(NotesPanel->CmTable, NotesPanel->AddReading);
    setTabOrder(NotesPanel->AddReading, NotesPanel->RemoveReading);
    setTabOrder(NotesPanel->RemoveReading, NotesPanel->RemarkEdit);
    setTabOrder(NotesPanel->RemarkEdit, NotesPanel->EventTable);

    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { widgets::guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { widgets::guarded([this] { Button3Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { widgets::guarded([this] { Button4Click(); }); });
}

Tfrm_createreport::~Tfrm_createreport() = default;

void Tfrm_createreport::buildFields(QWidget *panel)
{
    core::data::DataSource *source = &m_dm.dsHeader;
    auto label = [panel](const QString &text, int left, int top) {
        auto *l = new QLabel(text, panel);
        l->move(left, top);
        l->adjustSize();
        return l;
    };
    auto edit = [&](const QString &field, int left, int top) {
        auto *e = new widgets::DBEdit(panel);
        e->setGeometry(left, top, fieldWidth, 24);
        e->setDataSource(source, field);
        m_stretching.append(e);
        return e;
    };

    QLabel *name = label(QStringLiteral("Name"), 28, 11);
    DBEdit1 = edit(core::schema::fields::site_name, 28, 37);
    QLabel *address = label(QStringLiteral("Adresse"), 27, 87);
    DBMemo1 = new widgets::DBMemo(panel);
    DBMemo1->setGeometry(28, 118, fieldWidth, 89);
    DBMemo1->setDataSource(source, core::schema::fields::site_address);
    DBMemo1->setTabChangesFocus(true);
    m_stretching.append(DBMemo1);
    QLabel *reference = label(QStringLiteral("Referenz"), 27, 227);
    DBEdit2 = edit(core::schema::fields::reference, 28, 253);
    QLabel *author = label(QStringLiteral("Erstellt durch"), 27, 307);
    DBEdit3 = edit(core::schema::fields::created_by, 28, 333);
    QLabel *date = label(QStringLiteral("Datum"), 27, 391);
    DBEdit5 = edit(core::schema::fields::report_date, 27, 418);
    QLabel *program = label(QStringLiteral("Programm"), 27, 466);
    DBEdit4 = edit(core::schema::fields::program_name, 27, 497);

    name->setBuddy(DBEdit1);
    address->setBuddy(DBMemo1);
    reference->setBuddy(DBEdit2);
    author->setBuddy(DBEdit3);
    date->setBuddy(DBEdit5);
    program->setBuddy(DBEdit4);
    // The same customers come back: what earlier protocols hold is offered while typing.
    offerEarlierEntries(m_dm, DBEdit1, DBMemo1, DBEdit3);
    buildScreedFields(panel);
}

// Below the site data: the screed, printed on the short protocol when filled.
void Tfrm_createreport::buildScreedFields(QWidget *panel)
{
    core::data::DataSource *source = &m_dm.dsScreed;
    const auto field = [&](const QString &caption, const QString &name, int left, int top, int width) {
        auto *l = new QLabel(caption, panel);
        l->move(left, top);
        l->adjustSize();
        auto *e = new widgets::DBEdit(panel);
        e->setGeometry(left, top + 26, width, 24);
        e->setDataSource(source, name);
        l->setBuddy(e);
        return e;
    };
    auto *heading = new QLabel(QStringLiteral("Estrich (freiwillig, für das Kurzprotokoll)"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->move(27, 550);
    heading->adjustSize();
    DBEdit6 = field(QStringLiteral("Estrichart"), core::schema::fields::screed_type, 27, 580, fieldWidth);
    // The kinds the reference values know are offered; any other can be typed.
    ScreedTypes = new QComboBox(panel);
    ScreedTypes->setGeometry(DBEdit6->geometry());
    ScreedTypes->setEditable(true);
    ScreedTypes->setInsertPolicy(QComboBox::NoInsert);
    ScreedTypes->addItems(core::analysis::screedTypes());
    ScreedTypes->setLineEdit(DBEdit6);
    ScreedTypes->setCompleter(nullptr);
    ScreedTypes->setCurrentIndex(-1);
    connect(ScreedTypes, &QComboBox::activated, this, [this](int index) {
        widgets::guarded([&] {
            m_dm.dbScreed.edit();
            m_dm.dbScreed.setValue(core::schema::fields::screed_type, ScreedTypes->itemText(index));
        });
    });
    m_stretching.append(ScreedTypes);
    DBEdit7 = field(QStringLiteral("Estrichdicke"), core::schema::fields::screed_thickness, 27, 640, 150);
    DBEdit8 = field(QStringLiteral("Einbaudatum"), core::schema::fields::laying_date, 200, 640, 150);
    DBEdit9 = field(QStringLiteral("CM-Messung"), core::schema::fields::cm_value, 27, 700, 150);
    DBEdit10 = field(QStringLiteral("CM-Messung am"), core::schema::fields::cm_date, 200, 700, 150);
    ScreedNote = new QLabel(panel);
    ScreedNote->setGeometry(27, 756, fieldWidth, 36);
    ScreedNote->setWordWrap(true);
    m_stretching.append(ScreedNote);

    auto *issuesHeading = new QLabel(QStringLiteral("Ausgegebene Protokolle"), panel);
    issuesHeading->setFont(bold);
    issuesHeading->move(27, 800);
    issuesHeading->adjustSize();
    IssuesList = new QLabel(panel);
    IssuesList->setGeometry(27, 824, fieldWidth, 150);
    IssuesList->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    IssuesList->setWordWrap(true);
    IssuesList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_stretching.append(IssuesList);

    NotesPanel = new TLogNotesPanel(panel);
    NotesPanel->move(27, notesTop);
    m_stretching.append(NotesPanel);
}

// The register's rows of the current log, newest last; a long list shows its last ones.
void Tfrm_createreport::showIssues()
{
    constexpr int shown = 4;
    const core::data::TableObject &issues = m_dm.dbIssues;
    if (!m_dm.keepsakesUnavailable().isEmpty()) {
        IssuesList->setText(QStringLiteral("Diese Datenbank kann keine Liste der ausgegebenen Protokolle führen: ")
                            + m_dm.keepsakesUnavailable());
        return;
    }
    if (!issues.isActive() || issues.isEmpty()) {
        IssuesList->setText(QStringLiteral("Noch kein Protokoll ausgegeben."));
        return;
    }
    const auto text = [&](int row, const QString &field) { return issues.textAt(row, issues.requiredFieldIndex(field)); };
    QStringList lines;
    const int first = std::max(0, issues.recordCount() - shown);
    if (first > 0)
        lines << QStringLiteral("… und %1 frühere").arg(first);
    for (int row = first; row < issues.recordCount(); ++row) {
        lines << QStringLiteral("%1, Ausgabe %2 vom %3 %4, %5 Seiten, %6: %7")
                     .arg(text(row, core::schema::fields::issue_kind), text(row, core::schema::fields::issue_number),
                          text(row, core::schema::fields::issue_date), text(row, core::schema::fields::issue_time),
                          text(row, core::schema::fields::page_count), text(row, core::schema::fields::created_by),
                          text(row, core::schema::fields::file_name));
    }
    IssuesList->setText(lines.join(QLatin1Char('\n')));
}

void Tfrm_createreport::stretchFields(int panelWidth)
{
    for (QWidget *field : std::as_const(m_stretching))
        field->resize(fieldWidth + panelWidth - designedPanelWidth, field->height());
}

void Tfrm_createreport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        widgets::guarded([this] { FormShow(); });
}

void Tfrm_createreport::keyPressEvent(QKeyEvent *event)
{
    // Esc that no field took for itself closes as the frame does, never as a
    // silent rejection of the input.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_createreport::closeEvent(QCloseEvent *event)
{
    bool close = m_settled;
    if (!close)
        widgets::guarded([this, &close] { close = settleBeforeClosing(); });
    if (close)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

bool Tfrm_createreport::hasUnstoredInput()
{
    m_dm.dsHeader.takeOverText();
    m_dm.dsScreed.takeOverText();
    const auto pending = [](const core::data::TableObject &table) { return table.isEditing() && table.modified(); };
    return pending(m_dm.dbHeader) || pending(m_dm.dbScreed) || NotesPanel->isEdited();
}

bool Tfrm_createreport::settleBeforeClosing()
{
    if (!hasUnstoredInput())
        return true;
    switch (widgets::askYesNoCancel(this, QStringLiteral("Änderungen speichern?"))) {
    case widgets::Answer::Yes:
        return storeAsProtocol();
    case widgets::Answer::No:
        m_dm.dbHeader.cancel();
        m_dm.dbScreed.cancel();
        return true;
    case widgets::Answer::Cancel:
        break;
    }
    return false;
}

void Tfrm_createreport::FormShow()
{
    companyTexts = core::protocol::readCompanyTexts(m_dm.dbPostavke);
    // Screed details belong to a stored log: a row started on an empty list has no site_id to carry.
    QString note;
    if (!m_dm.screedUnavailable().isEmpty())
        note = QStringLiteral("Estrichangaben können in dieser Datenbank nicht gespeichert werden: ") + m_dm.screedUnavailable();
    else if (m_dm.dbHeader.isNull(core::schema::fields::site_id))
        note = QStringLiteral("Estrichangaben gehören zu einer gespeicherten Aufzeichnung.");
    for (QWidget *edit : {static_cast<QWidget *>(ScreedTypes), static_cast<QWidget *>(DBEdit7), static_cast<QWidget *>(DBEdit8),
                          static_cast<QWidget *>(DBEdit9), static_cast<QWidget *>(DBEdit10)})
        edit->setEnabled(note.isEmpty());
    ScreedNote->setText(note);
    m_siteId = m_dm.dbHeader.value(core::schema::fields::site_id);
    m_logName = core::logs::logIdentity(m_dm.dbHeader);
    showIssues();
    NotesPanel->load(m_dm);
}

void Tfrm_createreport::storeNotes()
{
    if (!NotesPanel->isEdited())
        return;
    core::logs::storeLogNotes(m_dm, m_dm.dbHeader.text(core::schema::fields::site_id), NotesPanel->notes(m_dm));
    NotesPanel->markStored();
}

void Tfrm_createreport::Button1Click()
{
    if (!settleBeforeClosing())
        return;
    m_dm.dbHeader.cancel();
    m_dm.dbScreed.cancel();
    m_settled = true;
    close();
}

void Tfrm_createreport::Button2Click()
{
    // A save refused and declined leaves the dialog open on its log, as the other program stored it.
    if (!storeAsProtocol())
        return;
    m_settled = true;
    close();
}

bool Tfrm_createreport::storeAsProtocol()
{
    core::data::TableObject &header = m_dm.dbHeader;
    // Esc in a field may have ended the edit; saving still marks the log as a protocol.
    if (!header.isEditing())
        header.edit();
    // The screed details and notes first: the log's refresh below reads them anew.
    storeNotes();
    if (m_dm.dbScreed.isActive())
        m_dm.dbScreed.settle();
    header.setValue(core::schema::fields::log_status, core::logs::Protocol);
    for (;;) {
        try {
            header.post();
            break;
        } catch (const core::data::ChangedElsewhere &refused) {
            if (!offerTypedValuesAgain(refused, true))
                return false;
        } catch (const core::common::Error &e) {
            throw core::common::Error(notSaved() + e.text());
        }
    }
    header.refresh();
    return true;
}

// The save was refused because another program changed or deleted the log
// after this dialog read it. The dialog never goes on with another log: when
// its own is gone, or has left the list it was opened from, it closes. True
// when the typed values are pending again, to be saved on top of what the
// other program stored.
bool Tfrm_createreport::offerTypedValuesAgain(const core::data::ChangedElsewhere &refused, bool asProtocol)
{
    if (widgets::offerTypedValuesAgain(this, m_dm.dbHeader, refused, m_siteId, m_logName, {core::schema::fields::log_status})) {
        if (asProtocol)
            m_dm.dbHeader.setValue(core::schema::fields::log_status, core::logs::Protocol);
        return true;
    }
    // Declined: the dialog stays on its log, as the other program stored it.
    if (m_dm.dbHeader.isEditing())
        return false;
    if (m_dm.dbScreed.isEditing())
        m_dm.dbScreed.cancel();
    // Its log is gone, or no longer in its list: nothing is left to ask about.
    m_settled = true;
    close();
    return false;
}

// A save that failed for another cause than another program's change names the log.
QString Tfrm_createreport::notSaved() const
{
    return QStringLiteral("Die Aufzeichnung %1 wurde nicht gespeichert: ").arg(m_logName);
}

void Tfrm_createreport::Button3Click()
{
    savePdf(QStringLiteral("Report - "), core::protocol::ProtocolKind::Full);
}

void Tfrm_createreport::Button4Click()
{
    savePdf(QStringLiteral("Kurzprotokoll - "), core::protocol::ProtocolKind::Short);
}

// The PDF's own title: "Aufheizprotokoll" and the site's name.
QString Tfrm_createreport::mailSubject() const
{
    return (core::protocol::documentTitleWord + QLatin1Char(' ') + m_dm.dbHeader.text(core::schema::fields::site_name)).trimmed();
}

void Tfrm_createreport::savePdf(const QString &prefix, core::protocol::ProtocolKind kind)
{
    // The PDF shows the values as they stand in the fields, typed text included.
    m_dm.dsHeader.takeOverText();
    m_dm.dsScreed.takeOverText();

    const QString folder = platform::documentsFolder();
    const QString proposal = core::protocol::proposedPdfFileName(prefix, m_dm.dbHeader.text(core::schema::fields::site_name));
    const std::optional<QString> path = askFileName(this, folder, proposal);
    if (!path)
        return;
    // What goes out is stored first; the status stays: only "Änderungen
    // speichern" makes the log a protocol, and a refresh here could move the
    // row out of the main window's tab while the dialog still works on it.
    storeNotes();
    if (m_dm.dbScreed.isActive())
        m_dm.dbScreed.settle();
    while (m_dm.dbHeader.isEditing() && m_dm.dbHeader.modified()) {
        try {
            m_dm.dbHeader.post();
        } catch (const core::data::ChangedElsewhere &refused) {
            if (!offerTypedValuesAgain(refused, false))
                return;
        } catch (const core::common::Error &e) {
            throw core::common::Error(notSaved() + e.text());
        }
    }

    QProgressDialog progress(QStringLiteral("Das Protokoll wird erstellt …"), QStringLiteral("Abbrechen"), 0, 0, this);
    progress.setWindowTitle(QStringLiteral("Protokoll als PDF speichern"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    try {
        const bool written = core::protocol::issueProtocol(m_dm, kind, companyTexts, *path, QDateTime::currentDateTime(),
                                                           [&progress](int done, int total) {
                                                               progress.setMaximum(total);
                                                               progress.setValue(done);
                                                               return !progress.wasCanceled();
                                                           })
                                 .has_value();
        progress.close();
        if (written)
            reportSaved(this, *path);
    } catch (const std::exception &e) {
        progress.close();
        showExportError(this, QStringLiteral("The following error(s) have occured:\n") + core::common::errorText(e));
    }
    showIssues();
}
