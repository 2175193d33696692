// The read-only data-aware grid; selecting a row moves the table object, a move of the table object moves the selection.
#include "widgets/db_grid.h"

#include "core/data/data_source.h"
#include "widgets/db_grid_model.h"
#include "widgets/error_handler.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace widgets {

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->viewport()->installEventFilter(this);
    // The selected row stays marked when the grid loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(core::data::DataSource *source, const QStringList &fields)
{
    delete m_model;
    m_model = new DBGridModel(source, fields, this);
    // While the model changes its rows, the selection model moves its current
    // index on its own; that is no choice of the user's. These run before the
    // selection model hears of the change.
    const auto modelChanging = [this] { m_following = true; };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, modelChanging);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, modelChanging);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, modelChanging);
    setModel(m_model);
    // The model has followed the table object by now (it connected first).
    const auto modelChanged = [this, source] {
        m_following = false;
        followCurrent(source->dataSet()->currentIndex());
    };
    connect(source, &core::data::DataSource::rowsReset, this, modelChanged);
    connect(source, &core::data::DataSource::rowInserted, this, modelChanged);
    connect(source, &core::data::DataSource::rowRemoved, this, modelChanged);
    connect(source, &core::data::DataSource::currentChanged, this, &DBGrid::followCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DBGrid::rowChosen);
    // The marked row is always the current row: a click below the rows or a
    // Ctrl+click on the marked row would otherwise clear the mark. A click or
    // a key that moves marks the new row before the view reports it as its
    // current one (rowChosen, which moves the table object): a mark on the
    // view's current row is such a move under way, not one to undo.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, source] {
        if (m_following)
            return;
        const QModelIndex moving = selectionModel()->currentIndex();
        const int current = moving.isValid() ? moving.row() : source->dataSet()->currentIndex();
        const QModelIndexList marked = selectionModel()->selectedRows();
        if (marked.size() != (current >= 0 ? 1 : 0) || (current >= 0 && marked.first().row() != current))
            followCurrent(source->dataSet()->currentIndex());
    });
    followCurrent(source->dataSet()->currentIndex());
}

core::data::DataSource *DBGrid::dataSource() const
{
    return m_model ? m_model->dataSource() : nullptr;
}

QStringList DBGrid::columnFields() const
{
    return m_model ? m_model->fields() : QStringList();
}

void DBGrid::setColumnWidths(const QList<int> &widths)
{
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
}

QList<int> DBGrid::columnWidths() const
{
    QList<int> widths;
    const int n = m_model ? m_model->columnCount() : 0;
    for (int i = 0; i < n; ++i)
        widths << columnWidth(i);
    return widths;
}

void DBGrid::followCurrent(int row)
{
    if (!m_model)
        return;
    m_following = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        selectionModel()->clear();
    }
    m_following = false;
}

void DBGrid::rowChosen(const QModelIndex &current)
{
    if (m_following || !current.isValid())
        return;
    core::data::TableObject *table = m_model->dataSource()->dataSet();
    if (current.row() == table->currentIndex())
        return;
    widgets::guarded([&] {
        try {
            table->moveTo(current.row());
        } catch (...) {
            // The table object stayed where it was: so does the selection.
            followCurrent(table->currentIndex());
            throw;
        }
    });
}

QModelIndex DBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Whole rows are marked, so Home and End go to the first and the last row, as Ctrl+Home and Ctrl+End do.
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // On the titles a double-click does nothing but open the grid's dialog:
    // the header would fit a column to its contents on a border.
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        emit gridDoubleClicked();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace widgets
