// Grid model over a table object; it mirrors the object's notifications as model changes.
#include "widgets/db_grid_model.h"

#include "core/data/data_source.h"

namespace widgets {

DBGridModel::DBGridModel(core::data::DataSource *source, const QStringList &fields, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_fields(fields)
{
    // Field names are resolved once into the table's field indexes, one per column, in the order
    // given.
    for (const QString &f : fields)
        m_fieldIndexes << table()->fieldIndex(f);
    // The table object has already changed when it tells us; the view only
    // needs to hear of it in the model's terms.
    connect(source, &core::data::DataSource::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(source, &core::data::DataSource::rowInserted, this, [this](int row) {
        // Each insert or removal covers a single row, so the first and last rows are the same.
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(source, &core::data::DataSource::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    connect(source, &core::data::DataSource::rowUpdated, this, [this](int row) {
        // An updated row repaints all of its shown columns, from 0 to columnCount() - 1; with
        // three fields that is columns 0 to 2.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

core::data::TableObject *DBGridModel::table() const
{
    return m_source->dataSet();
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invalid root index has rows, one per loaded record.
    return parent.isValid() ? 0 : table()->recordCount();
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    // A row at or past recordCount() yields nothing, which covers a view asking about a row the
    // table no longer has.
    if (!index.isValid() || index.row() >= table()->recordCount())
        return {};
    const int field = m_fieldIndexes.at(index.column());
    if (role == Qt::DisplayRole)
        return table()->textAt(index.row(), field);
    // Integer fields are right-aligned, matching the alignment DBEdit uses for them.
    if (role == Qt::TextAlignmentRole && table()->fields().at(field).kind == core::schema::FieldKind::Integer)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column titles are the fields' display labels; sections past the last field and vertical
    // headers fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_fields.size())
        return table()->fields().at(m_fieldIndexes.at(section)).displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace widgets
