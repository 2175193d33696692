// Field links: showing a field, automatic edit, taking typed text over into the row.
#include "widgets/field_link.h"

#include "core/data/data_source.h"
#include "widgets/error_handler.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace widgets {

// The control becomes the QObject parent, so the link is destroyed with its control. controlText
// reads the control's text and showText writes text into it.
FieldLink::FieldLink(QWidget *control, std::function<QString()> controlText, std::function<void(const QString &)> showText)
    : QObject(control)
    , m_control(control)
    , m_controlText(std::move(controlText))
    , m_showText(std::move(showText))
{
}

FieldLink::~FieldLink()
{
    // Unregisters the take-over so the source never calls updateRecord on a destroyed link.
    if (m_source)
        m_source->removeTakeOver(m_control);
}

void FieldLink::bind(core::data::DataSource *source, const QString &field)
{
    // Rebinding first drops the old source's take-over and every connection from it, so the old
    // source no longer refreshes this control.
    if (m_source) {
        m_source->removeTakeOver(m_control);
        disconnect(m_source, nullptr, this, nullptr);
    }
    m_source = source;
    m_field = field;
    if (!source)
        return;
    // Registered under the control, which is the key removeTakeOver uses; it lets the source pull
    // the typed text into the row when asked.
    source->addTakeOver(m_control, [this] { updateRecord(); });
    connect(source, &core::data::DataSource::currentChanged, this, &FieldLink::show);
    connect(source, &core::data::DataSource::rowsReset, this, &FieldLink::show);
    connect(source, &core::data::DataSource::stateChanged, this, [this] {
        // After a post or cancel the control shows what the row now holds.
        if (!table()->isEditing())
            show();
    });
    connect(source, &core::data::DataSource::fieldChanged, this, [this](const QString &changed) {
        // Field names match without regard to case.
        if (changed.compare(m_field, Qt::CaseInsensitive) == 0)
            show();
    });
    show();
}

core::data::TableObject *FieldLink::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

const core::schema::FieldDef *FieldLink::fieldDef() const
{
    const core::data::TableObject *t = table();
    if (!t)
        return nullptr;
    const int i = t->fieldIndex(m_field);
    return i >= 0 ? &t->fields().at(i) : nullptr;
}

void FieldLink::show()
{
    // m_showing stops re-entry: showText can change the control's text, and userChanged must not
    // count that as typing.
    if (m_showing || !m_source)
        return;
    m_showing = true;
    const core::data::TableObject *t = table();
    // An inactive table, or one with no current row (index -1), shows as empty text.
    m_showText(t->isActive() && t->currentIndex() >= 0 ? t->text(m_field) : QString());
    m_typed = false;
    m_showing = false;
}

bool FieldLink::beforeUserChange()
{
    if (!m_source)
        return false;
    // An active table that is already out of Browse lets the key through without a new beginEdit.
    if (table()->state() != core::data::TableObject::State::Browse && table()->isActive())
        return true;
    bool ok = false;
    // An error from beginEdit is shown by guarded and leaves ok false, so the caller drops the
    // key.
    widgets::guarded([&] {
        // Starting the edit may post or drop rows and show the field anew;
        // what the user has in the control so far stays.
        const QString typed = m_controlText();
        const bool typedBefore = m_typed;
        m_source->beginEdit();
        // Restores the user's text only if they had typed; otherwise the text shown by beginEdit
        // stands.
        if (typedBefore) {
            m_showing = true;
            m_showText(typed);
            m_showing = false;
            m_typed = true;
        }
        ok = true;
    });
    return ok;
}

void FieldLink::userChanged()
{
    if (!m_showing)
        m_typed = true;
}

void FieldLink::updateRecord()
{
    if (!m_typed || !m_source || !table()->isEditing())
        return;
    const QString text = m_controlText();
    // If setText throws, m_typed stays true and show is skipped, so the control keeps the text
    // that did not convert.
    if (text != table()->text(m_field))
        table()->setText(m_field, text);
    m_typed = false;
    show();
}

bool FieldLink::escapePressed(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !table())
        return false;
    // In row-cancel mode, Esc outside edit state is not used and passes on.
    if (m_escapeCancelsRow) {
        if (!table()->isEditing())
            return false;
        table()->cancel();
        show();
        return true;
    }
    // With nothing typed, Esc is left for others to handle.
    if (!m_typed)
        return false;
    show();
    return true;
}

void FieldLink::left(Qt::FocusReason reason)
{
    // A message box or another window taking the focus is no leaving.
    if (reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason
        && reason != Qt::ShortcutFocusReason && reason != Qt::OtherFocusReason)
        return;
    keepTyped();
}

bool FieldLink::keepTyped()
{
    bool kept = false;
    widgets::guarded([this, &kept] {
        // The focus goes back to the control before guarded shows the error; kept stays false.
        try {
            updateRecord();
        } catch (...) {
            m_control->setFocus();
            throw;
        }
        kept = true;
    });
    return kept;
}

bool FieldLink::isEditingKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo)
        || event->matches(QKeySequence::Redo) || event->matches(QKeySequence::DeleteEndOfWord)
        || event->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    const QString text = event->text();
    // Printable text without Ctrl or Alt counts: "a" counts, but Ctrl+A and Enter (text "\r", not
    // printable) do not.
    return !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace widgets
