// A data-aware panel grid: one panel per row of a data source, a fixed number visible, the rest scrolling.
#pragma once

#include <QFrame>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace core::data {
class DataSource;
class TableObject;
} // namespace core::data

namespace widgets {

class DBEdit;
class DBCtrlGridPanel;

// Every panel repeats the same controls for its own row. Only the current
// row's panel holds live data-aware edits; the other panels show their rows'
// values. Moving to another panel (a click, Tab past the last edit, the
// scroll bar or wheel, the arrow and page keys) is a move of the table
// object, which first posts a changed pending row; when that fails the
// current panel stays. Esc cancels the pending change. The grid adds and
// removes no rows: Insert and Ctrl+Delete do nothing.
class DBCtrlGrid : public QFrame {
    Q_OBJECT
public:
    // One control of a panel: a read-only text or a one-line edit of a field.
    // The controls are stacked from the panel's top, each with 10-pixel
    // margins on every side and the panel's full width less the margins.
    struct PanelControl {
        enum class Kind { Text, Edit };
        Kind kind = Kind::Text;
        QString field;
        int height = 24;
    };

    explicit DBCtrlGrid(QWidget *parent = nullptr);
    ~DBCtrlGrid() override;

    // Set the panels' controls and the number of panels visible at once before binding.
    void setPanelControls(const QList<PanelControl> &controls);
    void setRowCount(int visiblePanels);
    void setDataSource(core::data::DataSource *source);
    core::data::DataSource *dataSource() const { return m_source; }

    int rowCount() const { return int(m_panels.size()); }
    int topRow() const { return m_top; }
    // Panels on screen, 0 = top; the row a panel shows is topRow() + index.
    QWidget *panel(int index) const;
    // The edit of a panel's index-th Edit control: the live data-aware edit on
    // the current row's panel, a display of the row's value on the others.
    QLineEdit *panelEdit(int panelIndex, int editIndex = 0) const;
    // The caption of a panel's index-th Text control.
    QLabel *panelText(int panelIndex, int textIndex = 0) const;
    QScrollBar *scrollBar() const { return m_scrollBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    core::data::TableObject *table() const;
    void buildPanels(int count);
    void layoutPanels();
    void showRows();
    void keepCurrentVisible();
    void scrolled(int top);
    // Makes row the current row; false when settling the pending row failed (the error is shown).
    bool moveTo(int row);
    void displayClicked(int panelIndex, int editIndex, const QPoint &pos);
    void focusCurrentEdit(int editIndex = 0);
    void updateFocusFrame();

    QList<PanelControl> m_controls;
    QList<DBCtrlGridPanel *> m_panels;
    QScrollBar *m_scrollBar;
    core::data::DataSource *m_source = nullptr;
    int m_top = 0;
    bool m_syncingScrollBar = false;
};

} // namespace widgets
