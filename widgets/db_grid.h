// A read-only data-aware grid: the rows of a data source, whole-row selection following the current row.
#pragma once

#include <QStringList>
#include <QTableView>

namespace core::data {
class DataSource;
} // namespace core::data

namespace widgets {

class DBGridModel;

// A click or the arrow and page keys, Home and End (with or without Ctrl)
// move the table object's current row; a move of the table object moves the
// marked row. The marked row is always the current row.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    // Columns: the fields shown, in order; titles are their display labels.
    void setDataSource(core::data::DataSource *source, const QStringList &fields);
    core::data::DataSource *dataSource() const;
    QStringList columnFields() const;

    // Column widths; a change of the window's size sets them, the user may drag them.
    void setColumnWidths(const QList<int> &widths);
    QList<int> columnWidths() const;

    // The grid's outer width (border included).
    int outerWidth() const { return width(); }

signals:
    // A double-click anywhere in the grid: a row, the titles or the empty area.
    void gridDoubleClicked();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followCurrent(int row);
    void rowChosen(const QModelIndex &current);

    DBGridModel *m_model = nullptr;
    bool m_following = false;
};

} // namespace widgets
