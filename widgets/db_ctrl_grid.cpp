// The panel grid: a fixed set of panels showing the rows from topRow() on, the current row's panel live.
#include "widgets/db_ctrl_grid.h"

#include "core/data/data_source.h"
#include "widgets/db_edit.h"
#include "widgets/error_handler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace widgets {

// One panel: the controls of one row, and the focus frame when it is the
// current row's panel while the grid has the focus.
class DBCtrlGridPanel : public QWidget {
public:
    using QWidget::QWidget;

    // One entry per PanelControl, in the order of m_controls, so layoutPanels can index it by
    // control position. For an Edit control the entry is the DBEdit, and its display takes the
    // same place.
    QList<QWidget *> stack;          // every control in stacking order (an edit's pair shares a place)
    // Only the Text controls, in control order; showRows and panelText count through them with
    // their own index.
    QList<QLabel *> texts;
    // edits and displays run in parallel: index e in both belongs to the same Edit control.
    QList<DBEdit *> edits;           // live, shown on the current row's panel
    QList<QLineEdit *> displays;     // the row's value, shown on the other panels
    // Set only by updateFocusFrame; paintEvent draws nothing while it is false.
    bool focusFrame = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!focusFrame)
            return;
        // A dotted frame of our own: styles draw their focus rectangle only
        // after keyboard navigation, but the frame marks the current panel.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // Inset so the one-pixel pen stays inside the panel, e.g. a 100×50 panel gets a frame from
        // (1,1) that is 97 wide and 47 high.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
};

namespace {

// The gap on each side of a control; vertically each control takes its height plus twice this.
constexpr int controlMargin = 10;

} // namespace

// The scroll bar takes no focus, so arrow and page keys stay with the grid. Any focus change in
// the application refreshes the focus frame. The grid starts with three panels, which are empty
// until setPanelControls.
DBCtrlGrid::DBCtrlGrid(QWidget *parent)
    : QFrame(parent)
    , m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    m_scrollBar->setRange(0, 0);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int top) { scrolled(top); });
    connect(qApp, &QApplication::focusChanged, this, [this] { updateFocusFrame(); });
    buildPanels(3);
}

// The application tells of focus changes while QWidget's destructor clears the
// grid's focus, when the grid is no grid any more: it stops listening first.
DBCtrlGrid::~DBCtrlGrid()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// Without a data source there is no table; the callers then treat the grid as having no rows and
// no current row.
core::data::TableObject *DBCtrlGrid::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DBCtrlGrid::setPanelControls(const QList<PanelControl> &controls)
{
    m_controls = controls;
    // All panels are rebuilt with the new controls, keeping their number.
    buildPanels(rowCount());
}

void DBCtrlGrid::setRowCount(int visiblePanels)
{
    // At least one panel, e.g. 0 or -2 gives one.
    buildPanels(qMax(1, visiblePanels));
}

void DBCtrlGrid::buildPanels(int count)
{
    // Deleting a panel deletes its labels, edits and displays with it.
    qDeleteAll(m_panels);
    m_panels.clear();
    for (int i = 0; i < count; ++i) {
        auto *panel = new DBCtrlGridPanel(this);
        for (const PanelControl &control : std::as_const(m_controls)) {
            if (control.kind == PanelControl::Kind::Text) {
                auto *label = new QLabel(panel);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setTextFormat(Qt::PlainText);
                panel->texts.append(label);
                panel->stack.append(label);
                continue;
            }
            auto *edit = new DBEdit(panel);
            edit->setEscapeCancelsRow(true);
            auto *display = new QLineEdit(panel);
            display->setReadOnly(true);
            display->setFocusPolicy(Qt::NoFocus);
            // Clicks on a display reach eventFilter, which turns them into a move to that row.
            display->installEventFilter(this);
            // Without a source the edits stay unbound here; setDataSource binds them later.
            if (m_source)
                edit->setDataSource(m_source, control.field);
            panel->edits.append(edit);
            panel->displays.append(display);
            panel->stack.append(edit);
        }
        m_panels.append(panel);
    }
    // Panels are created after the scroll bar and would cover it, so the bar is raised back on
    // top.
    m_scrollBar->raise();
    // Order matters: place the panels, then fix m_top for the new number of panels, then fill
    // them.
    layoutPanels();
    keepCurrentVisible();
    showRows();
}

void DBCtrlGrid::setDataSource(core::data::DataSource *source)
{
    // Every signal of the old source connected to this grid is dropped, so the old source can no
    // longer refresh it.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    for (DBCtrlGridPanel *panel : std::as_const(m_panels)) {
        int e = 0;
        // Edit controls are counted separately with e, because the edits list holds only Edit
        // controls, e.g. controls Text, Edit, Text, Edit map to edits 0 and 1.
        for (const PanelControl &control : std::as_const(m_controls)) {
            if (control.kind == PanelControl::Kind::Edit)
                panel->edits.at(e++)->setDataSource(source, control.field);
        }
    }
    if (source) {
        // Moves, inserts, removals and resets can take the current row out of view, so they also
        // scroll; updates and state changes only refresh the shown values.
        const auto follow = [this] {
            keepCurrentVisible();
            showRows();
        };
        connect(source, &core::data::DataSource::rowsReset, this, follow);
        connect(source, &core::data::DataSource::currentChanged, this, follow);
        connect(source, &core::data::DataSource::rowInserted, this, follow);
        connect(source, &core::data::DataSource::rowRemoved, this, follow);
        connect(source, &core::data::DataSource::rowUpdated, this, [this] { showRows(); });
        connect(source, &core::data::DataSource::stateChanged, this, [this] { showRows(); });
    }
    keepCurrentVisible();
    showRows();
}

QWidget *DBCtrlGrid::panel(int index) const
{
    return m_panels.value(index);
}

// The widget showing the value: the live DBEdit on the current row's panel, otherwise the
// read-only display. Out-of-range indices give nullptr.
QLineEdit *DBCtrlGrid::panelEdit(int panelIndex, int editIndex) const
{
    const DBCtrlGridPanel *p = m_panels.value(panelIndex);
    if (!p || editIndex < 0 || editIndex >= p->edits.size())
        return nullptr;
    const core::data::TableObject *t = table();
    // A panel's row is m_top plus its index, e.g. m_top 4 and panel 1 is row 5.
    const bool current = t && t->currentIndex() == m_top + panelIndex;
    return current ? static_cast<QLineEdit *>(p->edits.at(editIndex)) : p->displays.at(editIndex);
}

QLabel *DBCtrlGrid::panelText(int panelIndex, int textIndex) const
{
    const DBCtrlGridPanel *p = m_panels.value(panelIndex);
    return p ? p->texts.value(textIndex) : nullptr;
}

void DBCtrlGrid::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutPanels();
}

// The scroll bar sits at the right edge and the panels share the rest of the height in equal whole
// pixels. A remainder is left blank at the bottom, e.g. 301 pixels for three panels gives 100
// each.
void DBCtrlGrid::layoutPanels()
{
    const QRect area = contentsRect();
    const int barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(area.right() + 1 - barWidth, area.top(), barWidth, area.height());
    const int panelWidth = area.width() - barWidth;
    // The check guards the division against a grid without panels.
    const int panelHeight = m_panels.isEmpty() ? 0 : area.height() / int(m_panels.size());
    for (int i = 0; i < m_panels.size(); ++i) {
        DBCtrlGridPanel *panel = m_panels.at(i);
        panel->setGeometry(area.left(), area.top() + i * panelHeight, panelWidth, panelHeight);
        int top = controlMargin;
        int e = 0;
        for (int c = 0; c < m_controls.size(); ++c) {
            const QRect place(controlMargin, top, panelWidth - 2 * controlMargin, m_controls.at(c).height);
            panel->stack.at(c)->setGeometry(place);
            if (m_controls.at(c).kind == PanelControl::Kind::Edit)
                panel->displays.at(e++)->setGeometry(place);
            // Controls are stacked from the top, e.g. heights 20 and 30 put them at 10 and 50.
            top += m_controls.at(c).height + 2 * controlMargin;
        }
    }
}

// Moves m_top just far enough that the current row lies among the visible panels, then clamps it
// to 0..rows-visible. E.g. 10 rows, 3 panels, m_top 0 and current 5 give m_top 3; current 1 then
// gives m_top 1.
void DBCtrlGrid::keepCurrentVisible()
{
    const core::data::TableObject *t = table();
    const int rows = t && t->isActive() ? t->recordCount() : 0;
    const int visible = int(m_panels.size());
    const int current = t ? t->currentIndex() : -1;
    if (current >= 0) {
        if (current < m_top)
            m_top = current;
        else if (current >= m_top + visible)
            m_top = current - visible + 1;
    }
    m_top = qBound(0, m_top, qMax(0, rows - visible));
    // Setting the bar's range and value emits valueChanged; while this flag is set, scrolled
    // returns at once, so syncing never moves rows.
    m_syncingScrollBar = true;
    m_scrollBar->setRange(0, qMax(0, rows - visible));
    m_scrollBar->setPageStep(visible);
    m_scrollBar->setValue(m_top);
    // With every row in view the bar is disabled, and wheelEvent then ignores the wheel.
    m_scrollBar->setEnabled(rows > visible);
    m_syncingScrollBar = false;
}

void DBCtrlGrid::showRows()
{
    const core::data::TableObject *t = table();
    // Without an active table rows is 0, so every panel is hidden and the loop never reads from a
    // missing table.
    const int rows = t && t->isActive() ? t->recordCount() : 0;
    const int current = t ? t->currentIndex() : -1;

    // A live edit about to be hidden hands the focus to the grid first, so
    // that Qt does not pass it along the tab chain; the new current panel's
    // edit takes it back below.
    int focusedEdit = -1;
    for (DBCtrlGridPanel *panel : std::as_const(m_panels)) {
        for (int e = 0; e < panel->edits.size(); ++e) {
            if (panel->edits.at(e)->hasFocus())
                focusedEdit = e;
        }
    }
    const bool currentVisible = current >= m_top && current < m_top + m_panels.size();
    // Focus moves to the grid unless the focused edit is already the same edit on the current
    // row's panel.
    if (focusedEdit >= 0 && !(currentVisible && m_panels.at(current - m_top)->edits.at(focusedEdit)->hasFocus()))
        setFocus(Qt::OtherFocusReason);

    for (int i = 0; i < m_panels.size(); ++i) {
        DBCtrlGridPanel *panel = m_panels.at(i);
        const int row = m_top + i;
        panel->setVisible(row < rows);
        if (row >= rows)
            continue;
        int textIndex = 0;
        int editIndex = 0;
        for (const PanelControl &control : std::as_const(m_controls)) {
            const int column = t->fieldIndex(control.field);
            // A field the table does not have shows as empty text.
            const QString text = column >= 0 ? t->textAt(row, column) : QString();
            if (control.kind == PanelControl::Kind::Text) {
                panel->texts.at(textIndex++)->setText(text);
                continue;
            }
            QLineEdit *display = panel->displays.at(editIndex);
            DBEdit *edit = panel->edits.at(editIndex);
            ++editIndex;
            const bool live = row == current;
            if (!live) {
                display->setText(text);
                // The caret goes to the start so a long value shows its beginning.
                display->setCursorPosition(0);
            }
            display->setVisible(!live);
            edit->setVisible(live);
        }
    }
    // The grid still holds the focus it took above, so it is handed back to the same edit on the
    // new current panel.
    if (focusedEdit >= 0 && currentVisible && hasFocus())
        focusCurrentEdit(focusedEdit);
    updateFocusFrame();
}

void DBCtrlGrid::updateFocusFrame()
{
    const QWidget *focus = QApplication::focusWidget();
    // The frame shows only while the focus is on the grid or on a widget inside it.
    const bool inside = focus && (focus == this || isAncestorOf(focus));
    const core::data::TableObject *t = table();
    const int current = t ? t->currentIndex() : -1;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool frame = inside && m_top + i == current;
        // Panels are repainted only when their frame changes.
        if (m_panels.at(i)->focusFrame != frame) {
            m_panels.at(i)->focusFrame = frame;
            m_panels.at(i)->update();
        }
    }
}

// Returns false without an active table, and true at once when row is already current. Otherwise
// moved is set only after t->moveTo returns, and only when the table's current row is then row, so
// a move that does not land reports false.
bool DBCtrlGrid::moveTo(int row)
{
    core::data::TableObject *t = table();
    if (!t || !t->isActive())
        return false;
    if (row == t->currentIndex())
        return true;
    bool moved = false;
    widgets::guarded([&] {
        t->moveTo(row);
        moved = t->currentIndex() == row;
    });
    return moved;
}

// The index is clamped to the panel's edits, e.g. index 5 with two edits focuses edit 1. A panel
// without edits gives the focus to the grid, and a current row out of view does nothing.
void DBCtrlGrid::focusCurrentEdit(int editIndex)
{
    const core::data::TableObject *t = table();
    if (!t)
        return;
    const int index = t->currentIndex() - m_top;
    if (index < 0 || index >= m_panels.size())
        return;
    const QList<DBEdit *> &edits = m_panels.at(index)->edits;
    if (edits.isEmpty()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    edits.at(qBound(0, editIndex, int(edits.size()) - 1))->setFocus(Qt::TabFocusReason);
}

// Only a user's scroll gets past the flag check. If the current row would leave the view, the move
// goes to the nearest row in view: with top 6 and 3 panels, current 2 moves to 6 and current 10
// moves to 8.
void DBCtrlGrid::scrolled(int top)
{
    if (m_syncingScrollBar)
        return;
    const core::data::TableObject *t = table();
    const int current = t ? t->currentIndex() : -1;
    const int visible = int(m_panels.size());
    if (current >= 0 && (current < top || current >= top + visible)) {
        // Scrolling the current row out of sight moves to the nearest row in sight.
        if (!moveTo(qBound(top, current, top + visible - 1))) {
            // The move failed, so the bar goes back to a position that shows the current row.
            keepCurrentVisible();
            return;
        }
    }
    m_top = top;
    keepCurrentVisible();
    showRows();
}

// Up and Down move one row, while PageUp and PageDown move by rowCount(), clamped to the first and
// last row. E.g. 10 rows, current 8 and rowCount 3 make PageDown go to row 9.
void DBCtrlGrid::keyPressEvent(QKeyEvent *event)
{
    core::data::TableObject *t = table();
    const int current = t ? t->currentIndex() : -1;
    const int rows = t && t->isActive() ? t->recordCount() : 0;
    switch (event->key()) {
    case Qt::Key_Up:
        if (current > 0)
            moveTo(current - 1);
        break;
    case Qt::Key_Down:
        if (current >= 0 && current < rows - 1)
            moveTo(current + 1);
        break;
    case Qt::Key_PageUp:
        if (current > 0)
            moveTo(qMax(0, current - rowCount()));
        break;
    case Qt::Key_PageDown:
        if (current >= 0 && current < rows - 1)
            moveTo(qMin(rows - 1, current + rowCount()));
        break;
    case Qt::Key_Escape:
        if (t && t->isEditing())
            widgets::guarded([&] { t->cancel(); });
        break;
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        // Rows are neither added nor removed here.
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DBCtrlGrid::wheelEvent(QWheelEvent *event)
{
    // One row per 120 units, one wheel notch. Turning down gives a negative y and so a higher top.
    // A partial delta under 120 gives no steps and is dropped.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0 && m_scrollBar->isEnabled())
        m_scrollBar->setValue(m_scrollBar->value() - steps);
    event->accept();
}

void DBCtrlGrid::mousePressEvent(QMouseEvent *event)
{
    // A click on a panel outside its edits (its caption, its background)
    // moves to its row; the grid takes the focus unless the move failed.
    bool moved = true;
    for (int i = 0; i < m_panels.size(); ++i) {
        // Panels are children of the grid, so their geometry and the click's position share the
        // grid's coordinates. A click on no panel leaves moved true, and the grid takes the focus.
        if (m_panels.at(i)->isVisible() && m_panels.at(i)->geometry().contains(event->position().toPoint())) {
            moved = moveTo(m_top + i);
            break;
        }
    }
    if (moved)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void DBCtrlGrid::displayClicked(int panelIndex, int editIndex, const QPoint &pos)
{
    // If the move fails, the click does nothing.
    if (!moveTo(m_top + panelIndex))
        return;
    DBEdit *edit = m_panels.at(panelIndex)->edits.at(editIndex);
    edit->setFocus(Qt::MouseFocusReason);
    // The display and the edit share one place, so the click's position in the display gives the
    // caret position in the edit.
    edit->setCursorPosition(edit->cursorPositionAt(pos));
}

bool DBCtrlGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A click into another row's value moves there and puts the caret where the click was.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto *display = qobject_cast<QLineEdit *>(watched);
        for (int i = 0; display && i < m_panels.size(); ++i) {
            const int editIndex = int(m_panels.at(i)->displays.indexOf(display));
            if (editIndex >= 0) {
                displayClicked(i, editIndex, static_cast<QMouseEvent *>(event)->position().toPoint());
                // The press is consumed, so the read-only display never handles it itself.
                return true;
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

bool DBCtrlGrid::focusNextPrevChild(bool next)
{
    // Tab past the last edit of the current panel goes on to the next row's
    // panel, Shift+Tab before its first edit back to the previous row's.
    core::data::TableObject *t = table();
    const int index = t ? t->currentIndex() - m_top : -1;
    if (index >= 0 && index < m_panels.size()) {
        const QList<DBEdit *> &edits = m_panels.at(index)->edits;
        const int focused = int(edits.indexOf(qobject_cast<DBEdit *>(QApplication::focusWidget())));
        if (focused >= 0) {
            const int current = t->currentIndex();
            // On the last row Tab is not caught here and goes on along the normal chain. When the
            // move fails, true is still returned, so the focus stays where it was.
            if (next && focused == edits.size() - 1 && current < t->recordCount() - 1) {
                if (moveTo(current + 1))
                    focusCurrentEdit(0);
                return true;
            }
            if (!next && focused == 0 && current > 0) {
                if (moveTo(current - 1))
                    focusCurrentEdit(int(edits.size()) - 1);
                return true;
            }
        }
    }
    return QFrame::focusNextPrevChild(next);
}

} // namespace widgets
