// The protocol editor Tfrm_createreport: completes a log's site data, saves it as a protocol and saves the PDF.
#pragma once

#include "core/report/pdf_writer.h"
#include "core/protocol/protocol_issue.h"
#include "core/protocol/protocol_layout.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class TLogNotesPanel;
class QPushButton;
class QScrollArea;

namespace core::data {
class ChangedElsewhere;
class TDM;
} // namespace core::data
namespace widgets {
class DBEdit;
class DBMemo;
}

// Works on the data module's current LogHeader row, which the caller has put
// into edit state, and on its screed details and notes; "Änderungen speichern" ends the
// edit by storing both (the log as a protocol), "Zurück" by dropping both.
// Writing a PDF stores both first, so that a protocol that goes out is what the
// database keeps. Leaving with input that is not stored ("Zurück", Esc, the
// frame) asks whether to store it; without such input the frame and Esc leave
// the row as it stands.
class Tfrm_createreport : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_createreport(core::data::TDM &dm, QWidget *parent = nullptr);
    ~Tfrm_createreport() override;

    QPushButton *Button1;   // "Zurück"
    QPushButton *Button2;   // "Änderungen speichern"
    QPushButton *Button3;   // "Protokoll als PDF speichern"
    QPushButton *Button4;   // "Kurzprotokoll": the short protocol, one row per day
    QScrollArea *ScrollBox1;
    widgets::DBEdit *DBEdit1;  // site_name
    widgets::DBMemo *DBMemo1;  // site_address
    widgets::DBEdit *DBEdit2;  // reference
    widgets::DBEdit *DBEdit3;  // created_by
    widgets::DBEdit *DBEdit4;  // program_name
    widgets::DBEdit *DBEdit5;  // report_date
    // Screed details for the short protocol, optional: over the current log's ScreedDetails row.
    widgets::DBEdit *DBEdit6;  // screed_type, the edit of ScreedTypes
    QComboBox *ScreedTypes;    // the kinds offered for screed_type
    widgets::DBEdit *DBEdit7;  // screed_thickness
    widgets::DBEdit *DBEdit8;  // laying_date
    widgets::DBEdit *DBEdit9;  // cm_value
    widgets::DBEdit *DBEdit10; // cm_date
    QLabel *ScreedNote;        // why the screed details cannot be entered, when they cannot
    QLabel *IssuesList;        // the protocols issued of the log: one line each, or why none are kept
    TLogNotesPanel *NotesPanel; // CM measuring points and remarks, stored with the log

    // The company texts printed on the cover: read from the Settings rows each
    // time the dialog is shown, kept for the whole program run.
    static core::protocol::CompanyTexts companyTexts;

    // The save question: the chosen path, or nothing when the user cancels.
    // The system's save dialog (opening in folder with the proposed file name,
    // filter "*.pdf", asking before replacing a file) unless a test puts its own here.
    std::function<std::optional<QString>(QWidget *parent, const QString &folder, const QString &proposal)> askFileName;
    // Shows a failure of preparing or writing the PDF.
    std::function<void(QWidget *parent, const QString &text)> showExportError;
    // Tells where a written PDF went and offers to open it: a message box
    // with "Öffnen" (the system's PDF viewer), "Per E-Mail senden" (a new
    // message in the mail program, subject "Aufheizprotokoll <Name>", the PDF
    // attached) and "OK", unless a test puts its own here.
    std::function<void(QWidget *parent, const QString &path)> reportSaved;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    // asProtocol: the typed values taken up again are to be saved as a protocol.
    bool offerTypedValuesAgain(const core::data::ChangedElsewhere &refused, bool asProtocol);
    QString notSaved() const;
    // Asks for the file, proposing prefix + site name + ".pdf", and issues the
    // protocol there with a progress window; a failure is shown with its cause.
    // A written file is offered through reportSaved; a stopped one is not.
    void savePdf(const QString &prefix, core::protocol::ProtocolKind kind);
    QString mailSubject() const;
    void showIssues();
    // Typed input, in the fields or in the rows, that the database does not hold yet.
    bool hasUnstoredInput();
    // Stores the log and its screed details as "Änderungen speichern" does;
    // false when a refused save was declined and nothing is stored.
    bool storeAsProtocol();
    // Stores the notes when they were changed; throws core::common::Error with the cause.
    void storeNotes();
    // Asks what becomes of unstored input before the dialog closes; false: stay open.
    bool settleBeforeClosing();
    void buildFields(QWidget *panel);
    void buildScreedFields(QWidget *panel);
    void stretchFields(int panelWidth);

    core::data::TDM &m_dm;
    QList<QWidget *> m_stretching;
    // The log the dialog was opened on, as the messages name it.
    QVariant m_siteId;
    QString m_logName;
    bool m_settled = false;   // the buttons have dealt with the input: closing asks nothing
};
