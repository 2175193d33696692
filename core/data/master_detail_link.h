// The master-detail link: the table objects that follow a master's current row, what each followed last and the rows it held back.
#pragma once

#include "core/data/row_store.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace core::data {

class TableObject;

// Owned by the master. Each detail holds exactly the rows whose detailField
// equals the master's masterField in its current row. The rows a detail
// showed before its master started a new row are held back and shown again
// without a read when that new row is cancelled.
class MasterDetailLink {
public:
    explicit MasterDetailLink(TableObject &master) : m_master(master) {}
    // The details follow nothing any longer.
    ~MasterDetailLink();
    MasterDetailLink(const MasterDetailLink &) = delete;
    MasterDetailLink &operator=(const MasterDetailLink &) = delete;

    void addDetail(TableObject &detail, const QString &masterField, const QString &detailField);
    void removeDetail(const TableObject &detail);

    // The field of the detail that holds the master's key.
    const QString &detailField(const TableObject &detail) const { return follower(detail).detailField; }
    // The key of the master's current row; null without one.
    QVariant masterKey(const TableObject &detail) const;
    // The detail now holds the rows of key.
    void followed(const TableObject &detail, const QVariant &key);
    // The detail holds no rows read for its master (it closed, or a read
    // failed): the next move of the master reads its rows whatever the key.
    void followNothing(const TableObject &detail);
    // The detail closed: rows it held back are not shown again.
    void dropHeldBack(const TableObject &detail);

    // What a detail will hold once its master's new current row is in place;
    // later: nothing yet, it follows on demand.
    struct Read {
        TableObject *detail;
        QVariant key;
        RowStore rows;
        bool later = false;
    };
    using Reads = QList<Read>;
    // Reads, for the master row whose values masterValue gives (a null value
    // without a row), what each open detail will hold: before the master
    // changes, so that a failed read changes nothing (a detail that follows
    // on demand reads nothing here). Unless force is set, a detail that
    // already holds that key's rows is left out.
    Reads read(const std::function<QVariant(int column)> &masterValue, bool force);
    // Gives each detail its rows; a detail's pending row is dropped.
    void apply(Reads &reads);

private:
    struct Follower {
        TableObject *detail;
        QString detailField;
        int masterColumn;
        QVariant followedKey;
        bool followsNothing = true;
        QVariant heldBackKey;
        RowStore heldBack;
        bool hasHeldBack = false;
    };
    Follower &follower(const TableObject &detail);
    const Follower &follower(const TableObject &detail) const;

    TableObject &m_master;
    std::vector<std::unique_ptr<Follower>> m_followers;
};

} // namespace core::data
