// Data-aware one-line edit and multi-line memo over one field of a data source.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

namespace core::data {
class DataSource;
} // namespace core::data

namespace widgets {

class FieldLink;

// Shows the current row's field; typing puts the table object into edit state
// (automatic edit). The typed text reaches the row when the edit is left,
// when Enter is pressed, and before every post or settle of the row. A text
// that does not convert is refused with the converter's message and the edit
// keeps the focus. Esc takes back the text typed since it last reached the
// row (or, where set, cancels the row's pending change). Text fields take at
// most their size; integer fields take only digits, "+" and "-", right-aligned.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    ~DBEdit() override;

    void setDataSource(core::data::DataSource *source, const QString &field);
    core::data::DataSource *dataSource() const;
    QString dataField() const;

    // Writes typed text that differs from the field's text into the row;
    // throws the converter's message.
    void updateRecord();

    // Esc cancels the whole pending row instead of this edit's text.
    void setEscapeCancelsRow(bool cancelsRow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    FieldLink *m_link;
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    ~DBMemo() override;

    void setDataSource(core::data::DataSource *source, const QString &field);
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    FieldLink *m_link;
};

} // namespace widgets
