// Data sources: forward a table object's notifications and collect the controls' take-over functions.
#include "core/data/data_source.h"

namespace core {

DataSource::DataSource(TableObject *table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    table->addDataSource(this);
    connect(table, &TableObject::rowsReset, this, &DataSource::rowsReset);
    connect(table, &TableObject::rowInserted, this, &DataSource::rowInserted);
    connect(table, &TableObject::rowRemoved, this, &DataSource::rowRemoved);
    connect(table, &TableObject::rowUpdated, this, &DataSource::rowUpdated);
    connect(table, &TableObject::currentChanged, this, &DataSource::currentChanged);
    connect(table, &TableObject::stateChanged, this, &DataSource::stateChanged);
    connect(table, &TableObject::fieldChanged, this, &DataSource::fieldChanged);
}

DataSource::~DataSource()
{
    m_table->removeDataSource(this);
}

void DataSource::addTakeOver(QObject *control, std::function<void()> takeOver)
{
    removeTakeOver(control);
    m_takeOvers.append(TakeOver{control, std::move(takeOver)});
}

void DataSource::removeTakeOver(QObject *control)
{
    m_takeOvers.removeIf([control](const TakeOver &t) { return t.control == control || t.control.isNull(); });
}

void DataSource::takeOverText()
{
    // A copy: taking over text may make a control unregister.
    const QList<TakeOver> takeOvers = m_takeOvers;
    for (const TakeOver &t : takeOvers) {
        if (t.control)
            t.run();
    }
}

void DataSource::beginEdit()
{
    if (m_table->state() == TableObject::State::Browse)
        m_table->edit();
}

} // namespace core
