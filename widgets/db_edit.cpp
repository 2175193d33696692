// The data-aware one-line edit.
#include "widgets/db_edit.h"

#include "core/data/data_source.h"
#include "widgets/error_handler.h"
#include "widgets/field_link.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace widgets {

namespace {

// True only for one typed character that is a digit, "+" or "-": "7" and "-" pass, "a" fails, and
// a two-character text such as "12" fails too.
bool isIntegerKey(const QString &text)
{
    return text.size() == 1 && (text.at(0).isDigit() || text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'));
}

} // namespace

// The link reads the edit's text and writes the field's text into it; the cursor goes back to 0 so
// a long value shows its start, not its end.
DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_link(new FieldLink(
          this, [this] { return text(); },
          [this](const QString &value) {
              setText(value);
              setCursorPosition(0);
          }))
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Typing reaches here after keyPressEvent started the edit; a paste
        // from the context menu does not pass through it.
        if (m_link->beforeUserChange())
            m_link->userChanged();
    });
}

DBEdit::~DBEdit() = default;

void DBEdit::setDataSource(core::data::DataSource *source, const QString &field)
{
    m_link->bind(source, field);
    const core::schema::FieldDef *def = m_link->fieldDef();
    // Text fields take at most their defined size; every other kind gets 32767.
    setMaxLength(def && def->kind == core::schema::FieldKind::Text ? def->size : 32767);
    if (def && def->kind == core::schema::FieldKind::Integer) {
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[+\\-0-9]*")), this));
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

core::data::DataSource *DBEdit::dataSource() const
{
    return m_link->dataSource();
}

QString DBEdit::dataField() const
{
    return m_link->field();
}

void DBEdit::updateRecord()
{
    m_link->updateRecord();
}

void DBEdit::setEscapeCancelsRow(bool cancelsRow)
{
    m_link->setEscapeCancelsRow(cancelsRow);
}

void DBEdit::keyPressEvent(QKeyEvent *event)
{
    // Esc goes to the link first; when it handles the key, the line edit never sees it.
    if (m_link->escapePressed(event))
        return;
    // Enter writes the typed text into the row; a refused text shows its message, and the key
    // still reaches the line edit below.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        widgets::guarded([this] { updateRecord(); });
    if (FieldLink::isEditingKey(event) && !isReadOnly()) {
        const core::schema::FieldDef *def = m_link->fieldDef();
        // On an integer field, a printable key other than a digit, "+" or "-" beeps and is dropped
        // before it can put the row into edit state.
        if (def && def->kind == core::schema::FieldKind::Integer && !event->text().isEmpty() && event->text().at(0).isPrint()
            && !isIntegerKey(event->text())) {
            QApplication::beep();
            return;
        }
        // When the row cannot enter edit state, the key is dropped and the text stays as it is.
        if (!m_link->beforeUserChange())
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The base handler runs first; the link then hears the reason the focus left.
    m_link->left(event->reason());
}

DBMemo::DBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_link(new FieldLink(
          this, [this] { return toPlainText(); }, [this](const QString &value) { setPlainText(value); }))
{
    connect(this, &QPlainTextEdit::textChanged, m_link, &FieldLink::userChanged);
    // Tab moves on to the next control, as in every form of the program.
    setTabChangesFocus(true);
}

DBMemo::~DBMemo() = default;

void DBMemo::setDataSource(core::data::DataSource *source, const QString &field)
{
    m_link->bind(source, field);
}

void DBMemo::updateRecord()
{
    m_link->updateRecord();
}

void DBMemo::keyPressEvent(QKeyEvent *event)
{
    if (m_link->escapePressed(event))
        return;
    // In the memo, Return and Enter insert a line break, so they must put the row into edit state
    // like any other editing key.
    if ((FieldLink::isEditingKey(event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !isReadOnly() && !m_link->beforeUserChange())
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::insertFromMimeData(const QMimeData *source)
{
    // A paste or a drop goes in only when the row could enter edit state.
    if (m_link->beforeUserChange())
        QPlainTextEdit::insertFromMimeData(source);
}

void DBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_link->left(event->reason());
}

} // namespace widgets
