// Data sources: forward a table object's notifications and collect the controls' take-over functions.
#include "core/data/data_source.h"

#include <QMetaMethod>

namespace core::data {

DataSource::DataSource(TableObject *table, QObject *parent)
    : QObject(parent)
    , m_table(table)
{
    table->addTakeOverHook(this, [this] { takeOverText(); });
}

void DataSource::connectNotify(const QMetaMethod &signal)
{
    // A table object's notification is relayed only once a control listens
    // for it: an import or a tool without controls pays nothing per value.
    if (signal.methodType() != QMetaMethod::Signal || m_relayed.contains(signal.methodIndex()))
        return;
    const QMetaObject *tableMeta = m_table->metaObject();
    const int tableSignal = tableMeta->indexOfSignal(signal.methodSignature().constData());
    if (tableSignal < 0)
        return;
    m_relayed.insert(signal.methodIndex());
    connect(m_table, tableMeta->method(tableSignal), this, signal);
}

DataSource::~DataSource()
{
    m_table->removeTakeOverHook(this);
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

} // namespace core::data
