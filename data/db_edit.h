// Data-aware one-line edit and multi-line memo over one field of a data source.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

namespace core {
class DataSource;
}

namespace data {

// Shows the current row's field; typing puts the table object into edit state
// (automatic edit). The typed text reaches the row when the edit is left,
// when Enter is pressed, and before every post or settle of the row. A text
// that does not convert is refused with the converter's message and the edit
// keeps the focus. Esc cancels the row's pending change. The longest entry is
// the field's size for text fields.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    ~DBEdit() override;

    void setDataSource(core::DataSource *source, const QString &field);
    core::DataSource *dataSource() const { return m_source; }
    const QString &dataField() const { return m_field; }

    // Writes the typed text into the row when it differs from the field's
    // text; throws the converter's message.
    void updateRecord();

    // Read-only for the user even while the field may be written.
    void setReadOnlyBinding(bool readOnly);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void showField();
    bool numeric() const;

    core::DataSource *m_source = nullptr;
    QString m_field;
    bool m_typed = false;
    bool m_showing = false;
    bool m_readOnlyBinding = false;
};

class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DBMemo(QWidget *parent = nullptr);
    ~DBMemo() override;

    void setDataSource(core::DataSource *source, const QString &field);
    void updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();

    core::DataSource *m_source = nullptr;
    QString m_field;
    bool m_typed = false;
    bool m_showing = false;
};

} // namespace data
