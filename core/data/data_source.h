// A data source: what bound controls attach to, over one table object.
#pragma once

#include "core/data/table_object.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

namespace core::data {

// Bound controls register a take-over function: the table object calls it
// before a post and before settling a pending row, so text still being typed
// reaches the row. It may throw the converter's message.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(TableObject *table, QObject *parent = nullptr);
    ~DataSource() override;

    TableObject *dataSet() const { return m_table; }
    // Typing into a bound control puts the table object into edit state first.
    bool autoEdit() const { return true; }

    void addTakeOver(QObject *control, std::function<void()> takeOver);
    void removeTakeOver(QObject *control);
    // Called by the table object.
    void takeOverText();

    // For a bound control about to change a field: puts the table object into
    // edit state when it browses (automatic edit).
    void beginEdit();

signals:
    // Forwarded from the table object, so controls need to know only their source.
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowUpdated(int row);
    void currentChanged(int row);
    void stateChanged();
    void fieldChanged(const QString &field);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    struct TakeOver {
        QPointer<QObject> control;
        std::function<void()> run;
    };
    TableObject *m_table;
    QList<TakeOver> m_takeOvers;
    QSet<int> m_relayed;   // signals of ours that relay the table object's
};

} // namespace core::data
