// The notes' panel: two tables and a text, filled from the stored notes and read back as a whole when the log is stored.
#include "protocol/log_notes_panel.h"

#include "core/analysis/figure_rules.h"
#include "core/analysis/figure_text.h"
#include "core/analysis/log_figures.h"
#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/logs/stored_log_lines.h"
#include "core/schema/field_names.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// This width in pixels is shared by the tables, the remark edit and the note label, and is also
// the panel's own width set by resize.
constexpr int notesWidth = 631;
// These roles on each event row's first item carry the event's kind and start. notes() reads them
// back to tie a cause and measure to their event, and load() matches stored remarks on the same
// pair.
constexpr int eventKindRole = Qt::UserRole;
constexpr int eventStartRole = Qt::UserRole + 1;

// Places a bold label at the left edge at the given top and sizes it to its text. The constructor
// keeps no pointer to it; the label lives on as a child.
QLabel *heading(const QString &text, QWidget *parent, int top)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(0, top);
    label->adjustSize();
    return label;
}

// Creates the table without rows. Widths are set only for the first widths.size() columns, and the
// last column stretches to fill the rest. Tab key navigation is off, so Tab leaves the table
// instead of moving from cell to cell.
QTableWidget *table(QWidget *parent, const QStringList &columns, const QList<int> &widths, int top, int height)
{
    auto *t = new QTableWidget(0, int(columns.size()), parent);
    t->setHorizontalHeaderLabels(columns);
    for (int i = 0; i < widths.size(); ++i)
        t->setColumnWidth(i, widths.at(i));
    t->horizontalHeader()->setStretchLastSection(true);
    t->verticalHeader()->setVisible(false);
    t->setGeometry(0, top, notesWidth, height);
    t->setTabKeyNavigation(false);
    return t;
}

// A cell never typed into has no item, which reads as an empty string. The text is trimmed, so a
// cell holding only spaces also counts as empty.
QString cellText(const QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

TLogNotesPanel::TLogNotesPanel(QWidget *parent)
    : QWidget(parent)
{
    heading(QStringLiteral("CM-Messungen (für das Kurzprotokoll)"), this, 0);
    // There are three widths for four columns: "Gemessen von" takes what is left through the
    // stretched last section.
    CmTable = table(this, {QStringLiteral("Messstelle"), QStringLiteral("CM-%"), QStringLiteral("Datum"), QStringLiteral("Gemessen von")},
                    {220, 70, 100}, 24, 130);
    CmTable->setObjectName(QStringLiteral("CmTable"));
    AddReading = new QPushButton(QStringLiteral("Messstelle hinzufügen"), this);
    AddReading->setGeometry(0, 160, 160, 25);
    RemoveReading = new QPushButton(QStringLiteral("Messstelle entfernen"), this);
    RemoveReading->setGeometry(166, 160, 160, 25);
    // With auto-default off, a focused button does not become the dialog's default button, so
    // Enter does not add or remove a measuring point.
    for (QPushButton *button : {AddReading, RemoveReading})
        button->setAutoDefault(false);

    heading(QStringLiteral("Bemerkungen"), this, 200);
    RemarkEdit = new QPlainTextEdit(this);
    RemarkEdit->setObjectName(QStringLiteral("RemarkEdit"));
    RemarkEdit->setGeometry(0, 224, notesWidth, 70);
    // Tab moves the focus on instead of typing a tab character into the remark.
    RemarkEdit->setTabChangesFocus(true);

    heading(QStringLiteral("Unterbrechungen und Abweichungen: Ursache und Maßnahme"), this, 304);
    EventTable = table(this, {QStringLiteral("Ereignis"), QStringLiteral("Ursache"), QStringLiteral("Maßnahme")}, {250, 190}, 328, 150);
    EventTable->setObjectName(QStringLiteral("EventTable"));
    NotesNote = new QLabel(this);
    NotesNote->setGeometry(0, 484, notesWidth, 32);
    NotesNote->setWordWrap(true);
    resize(notesWidth, designedHeight);

    connect(AddReading, &QPushButton::clicked, this, [this] {
        // The new empty row is made current and focused so that typing starts in its "Messstelle"
        // cell. m_edited is set here explicitly because the click itself is input.
        addReading({});
        m_edited = true;
        CmTable->setCurrentCell(CmTable->rowCount() - 1, 0);
        CmTable->setFocus();
    });
    connect(RemoveReading, &QPushButton::clicked, this, [this] {
        // Without a current row there is nothing to remove, and the panel stays unedited.
        if (CmTable->currentRow() < 0)
            return;
        CmTable->removeRow(CmTable->currentRow());
        m_edited = true;
    });
    // load() fills the tables and the remark with m_loading set. The itemChanged and textChanged
    // signals raised by that filling therefore do not count as input.
    const auto edited = [this] {
        if (!m_loading)
            m_edited = true;
    };
    connect(CmTable, &QTableWidget::itemChanged, this, edited);
    connect(EventTable, &QTableWidget::itemChanged, this, edited);
    connect(RemarkEdit, &QPlainTextEdit::textChanged, this, edited);
}

void TLogNotesPanel::addReading(const core::logs::CmReading &reading)
{
    const int row = CmTable->rowCount();
    CmTable->insertRow(row);
    const QStringList texts{reading.point, reading.percent,
                            reading.date.isValid() ? reading.date.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                            reading.measuredBy};
    for (int column = 0; column < texts.size(); ++column)
        CmTable->setItem(row, column, new QTableWidgetItem(texts.at(column)));
}

void TLogNotesPanel::load(core::data::TDM &dm)
{
    m_loading = true;
    // Everything is cleared first, so a panel that cannot take notes shows empty tables rather
    // than another log's notes.
    CmTable->setRowCount(0);
    EventTable->setRowCount(0);
    RemarkEdit->clear();
    QString note;
    // When both reasons apply, the database's inability to keep notes wins over a log not yet
    // saved. The first reason appends the data module's own explanation. The second reason covers
    // both a missing header row and a header row without a site_id.
    if (!dm.keepsakesUnavailable().isEmpty())
        note = QStringLiteral("Messstellen und Bemerkungen können in dieser Datenbank nicht gespeichert werden: ")
               + dm.keepsakesUnavailable();
    else if (dm.dbHeader.isEmpty() || dm.dbHeader.isNull(core::schema::fields::site_id))
        note = QStringLiteral("Messstellen und Bemerkungen gehören zu einer gespeicherten Aufzeichnung.");
    NotesNote->setText(note);
    // The editing widgets are enabled only when there is no reason shown in NotesNote.
    for (QWidget *w : {static_cast<QWidget *>(CmTable), static_cast<QWidget *>(AddReading), static_cast<QWidget *>(RemoveReading),
                       static_cast<QWidget *>(RemarkEdit), static_cast<QWidget *>(EventTable)})
        w->setEnabled(note.isEmpty());
    if (note.isEmpty()) {
        const core::logs::LogNotes stored = core::logs::readLogNotes(dm.con, dm.dbHeader.text(core::schema::fields::site_id));
        for (const core::logs::CmReading &reading : stored.readings)
            addReading(reading);
        RemarkEdit->setPlainText(stored.remark);
        // The event rows are worked out anew from the log's data lines and the settings' rules,
        // not read from the notes. A stored cause or measure is shown only if its kind and start
        // still match an event found here. A stored remark without such a match gets no row, so
        // notes() will not return it.
        const core::analysis::LogFigures figures =
            core::analysis::logFigures(core::logs::StoredLogLines(dm.dbData), core::analysis::figureRules(dm.dbPostavke));
        const auto addEvent = [&](const QString &kind, const QDateTime &start, const QString &text) {
            const int row = EventTable->rowCount();
            EventTable->insertRow(row);
            auto *event = new QTableWidgetItem(text);
            // Only the event text is read-only; its cause and measure cells stay editable. The
            // tooltip shows the full text when the column cuts it off.
            event->setFlags(event->flags() & ~Qt::ItemIsEditable);
            event->setData(eventKindRole, kind);
            event->setData(eventStartRole, start);
            event->setToolTip(text);
            const core::logs::EventRemark *remark = stored.eventRemark(kind, start);
            EventTable->setItem(row, 0, event);
            EventTable->setItem(row, 1, new QTableWidgetItem(remark ? remark->cause : QString()));
            EventTable->setItem(row, 2, new QTableWidgetItem(remark ? remark->measure : QString()));
        };
        const platform::RegionalSettings &rs = dm.regionalSettings();
        for (const core::analysis::Interruption &pause : figures.interruptions.items)
            addEvent(core::logs::interruptionEvent, pause.start,
                     QStringLiteral("Unterbrechung ") + core::analysis::periodText(pause.start, pause.end, rs));
        for (const core::analysis::OutsideStretch &stretch : figures.deviations.items)
            addEvent(core::logs::deviationEvent, stretch.start,
                     QStringLiteral("Abweichung ") + core::analysis::deviationText(stretch, rs));
    }
    // Clearing m_edited after filling makes the loaded state the baseline that isEdited() compares
    // against.
    m_loading = false;
    m_edited = false;
}

core::logs::LogNotes TLogNotesPanel::notes(const core::data::TDM &dm) const
{
    core::logs::LogNotes notes;
    for (int row = 0; row < CmTable->rowCount(); ++row) {
        core::logs::CmReading reading{cellText(CmTable, row, 0), cellText(CmTable, row, 1), {}, cellText(CmTable, row, 3)};
        const QString date = cellText(CmTable, row, 2);
        // A row with all four cells empty, such as one added but never filled, is not stored.
        if (reading.point.isEmpty() && reading.percent.isEmpty() && date.isEmpty() && reading.measuredBy.isEmpty())
            continue;
        // The date is read in the regional format. An unreadable date throws with the date and the
        // point named, so none of the notes is returned. An empty date leaves reading.date
        // invalid, which addReading shows as an empty cell.
        if (!date.isEmpty()) {
            const std::optional<QDate> parsed = core::common::tryTextToDate(date, dm.regionalSettings());
            if (!parsed)
                throw core::common::Error(QStringLiteral("Das Datum „%1“ der Messstelle „%2“ ist kein Datum (etwa 04.03.2024).")
                                      .arg(date, reading.point));
            reading.date = *parsed;
        }
        notes.readings.append(reading);
    }
    notes.remark = RemarkEdit->toPlainText().trimmed();
    // Event rows whose cause and measure are both empty are left out, so clearing both cells drops
    // that event's remark when the notes are stored.
    for (int row = 0; row < EventTable->rowCount(); ++row) {
        const QTableWidgetItem *event = EventTable->item(row, 0);
        const QString cause = cellText(EventTable, row, 1);
        const QString measure = cellText(EventTable, row, 2);
        if (cause.isEmpty() && measure.isEmpty())
            continue;
        // Every event row has its first item, because load() sets one whenever it inserts a row.
        notes.events.append(core::logs::EventRemark{event->data(eventKindRole).toString(), event->data(eventStartRole).toDateTime(),
                                              cause, measure});
    }
    return notes;
}
