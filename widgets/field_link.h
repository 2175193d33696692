// The link between one data-aware control and one field of a data source's current row.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;

namespace core::data {
class DataSource;
class TableObject;
} // namespace core::data

namespace core::schema {
struct FieldDef;
} // namespace core::schema

namespace widgets {

// Shows the field, puts the table object into edit state when the user types
// (automatic edit), and writes the typed text into the row when asked: before
// every post and settle, and when the control is left.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QWidget *control, std::function<QString()> controlText, std::function<void(const QString &)> showText);
    ~FieldLink() override;

    void bind(core::data::DataSource *source, const QString &field);
    core::data::DataSource *dataSource() const { return m_source; }
    const QString &field() const { return m_field; }
    const core::schema::FieldDef *fieldDef() const;
    core::data::TableObject *table() const;

    // Before a key changes the text: automatic edit. False when the table
    // object refuses (the key must then be dropped); the error is shown.
    bool beforeUserChange();
    // After the user changed the text.
    void userChanged();
    // Writes typed text that differs from the field's text; throws the converter's message.
    void updateRecord();
    // Esc takes back what was typed into this control since its text last
    // reached the row: the field's value in the row shows again. Where the
    // control cancels the row instead (the panel grid), the row's pending
    // change is dropped. True when the key was used.
    bool escapePressed(const QKeyEvent *event);
    void setEscapeCancelsRow(bool cancelsRow) { m_escapeCancelsRow = cancelsRow; }
    // The control lost the focus: leaving it by a click elsewhere or by the
    // keyboard writes the typed text; a text that does not convert is shown by
    // the default error handler and the control keeps the focus.
    void left(Qt::FocusReason reason);
    // Writes the typed text into the row before the control goes (its window
    // closes). A text that does not convert is shown by the default error
    // handler, the control gets the focus and the result is false.
    bool keepTyped();
    // Whether the key changes the text of an editor.
    static bool isEditingKey(const QKeyEvent *event);

private:
    void show();

    QWidget *m_control;
    std::function<QString()> m_controlText;
    std::function<void(const QString &)> m_showText;
    core::data::DataSource *m_source = nullptr;
    QString m_field;
    bool m_typed = false;
    bool m_showing = false;
    bool m_escapeCancelsRow = false;
};

} // namespace widgets
