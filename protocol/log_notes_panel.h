// The protocol editor's part for the log's notes: the CM measuring points, the remarks, and the cause and measure of each interruption and deviation.
#pragma once

#include "core/logs/log_notes.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace core::data {
class TDM;
} // namespace core::data

class TLogNotesPanel : public QWidget {
    Q_OBJECT
public:
    explicit TLogNotesPanel(QWidget *parent = nullptr);

    QTableWidget *CmTable;        // Messstelle, CM-%, Datum, gemessen von
    QPushButton *AddReading;
    QPushButton *RemoveReading;
    QPlainTextEdit *RemarkEdit;   // "Bemerkungen" of the log
    QTableWidget *EventTable;     // Ereignis (read-only), Ursache, Maßnahme
    QLabel *NotesNote;            // why the notes cannot be entered, when they cannot

    // Shows the notes stored for the data module's current log and its
    // interruptions and deviations as the short protocol finds them.
    void load(core::data::TDM &dm);
    // The notes as entered; throws core::common::Error naming a date that is none.
    core::logs::LogNotes notes(const core::data::TDM &dm) const;
    // Input since the last load or markStored().
    bool isEdited() const { return m_edited; }
    void markStored() { m_edited = false; }

    static constexpr int designedHeight = 520;

private:
    void addReading(const core::logs::CmReading &reading);

    bool m_edited = false;
    bool m_loading = false;
};
