// The item model behind a data-aware grid: the loaded rows of a data source's table object.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace core::data {
class DataSource;
class TableObject;
} // namespace core::data

namespace widgets {

class DBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DBGridModel(core::data::DataSource *source, const QStringList &fields, QObject *parent = nullptr);

    core::data::DataSource *dataSource() const { return m_source; }
    const QStringList &fields() const { return m_fields; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    core::data::TableObject *table() const;

    core::data::DataSource *m_source;
    QStringList m_fields;
    QList<int> m_fieldIndexes;
};

} // namespace widgets
