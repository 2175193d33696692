// Master-detail link: which rows each detail reads when its master's current row changes.
#include "core/data/master_detail_link.h"

#include "core/common/error.h"
#include "core/data/table_object.h"

#include <algorithm>
#include <utility>

namespace core::data {

// Clears each detail's pointer back to this link, so a detail that outlives the link follows no
// master.
MasterDetailLink::~MasterDetailLink()
{
    for (const std::unique_ptr<Follower> &follower : m_followers)
        follower->detail->m_following = nullptr;
}

void MasterDetailLink::addDetail(TableObject &detail, const QString &masterField, const QString &detailField)
{
    auto follower = std::make_unique<Follower>();
    follower->detail = &detail;
    follower->detailField = detailField;
    // Resolved once by name against the master's definition; read later passes this column index
    // to masterValue.
    follower->masterColumn = m_master.definition().indexOf(masterField);
    m_followers.push_back(std::move(follower));
}

void MasterDetailLink::removeDetail(const TableObject &detail)
{
    std::erase_if(m_followers, [&](const std::unique_ptr<Follower> &follower) { return follower->detail == &detail; });
}

MasterDetailLink::Follower &MasterDetailLink::follower(const TableObject &detail)
{
    // Shares the const lookup; the Follower itself is not const, since m_followers owns it through
    // a non-const unique_ptr.
    return const_cast<Follower &>(std::as_const(*this).follower(detail));
}

const MasterDetailLink::Follower &MasterDetailLink::follower(const TableObject &detail) const
{
    const auto found = std::find_if(m_followers.cbegin(), m_followers.cend(),
                                    [&](const std::unique_ptr<Follower> &follower) { return follower->detail == &detail; });
    // A detail that was never added, or was already removed, has no follower, so every lookup for
    // it throws.
    if (found == m_followers.cend())
        throw common::Error(QStringLiteral("The table object follows no master"));
    return **found;
}

QVariant MasterDetailLink::masterKey(const TableObject &detail) const
{
    const int row = m_master.currentIndex();
    // With no current master row the key is a null QVariant, which apply treats as the master
    // having no row.
    if (row < 0)
        return {};
    return m_master.valueAt(row, follower(detail).masterColumn);
}

void MasterDetailLink::followed(const TableObject &detail, const QVariant &key)
{
    Follower &f = follower(detail);
    f.followedKey = key;
    f.followsNothing = false;
}

void MasterDetailLink::followNothing(const TableObject &detail)
{
    // Forces the next read to query even when the key is unchanged, because the skip test in read
    // needs followsNothing to be false.
    follower(detail).followsNothing = true;
}

void MasterDetailLink::dropHeldBack(const TableObject &detail)
{
    Follower &f = follower(detail);
    f.hasHeldBack = false;
    f.heldBack.clear();
}

// Only builds the reads; apply installs them. With force, every active detail is read anew and
// held-back rows are ignored.
MasterDetailLink::Reads MasterDetailLink::read(const std::function<QVariant(int column)> &masterValue, bool force)
{
    Reads reads;
    for (const std::unique_ptr<Follower> &f : m_followers) {
        TableObject &detail = *f->detail;
        if (!detail.isActive())
            continue;
        const QVariant key = masterValue(f->masterColumn);
        if (!force && !f->followsNothing && key == f->followedKey)
            continue;
        // Held-back rows stand in for a query when the master returns to their key. For example,
        // the rows for site_id 7 are held while the master has no row and reused when it shows 7
        // again.
        if (!force && f->hasHeldBack && !key.isNull() && key == f->heldBackKey)
            reads.append(Read{&detail, key, f->heldBack});
        else if (detail.followsOnDemand())
            reads.append(Read{&detail, key, RowStore(detail.fields()), true});
        else
            reads.append(Read{&detail, key, detail.fetchRows(detail.filterSQL(), detail.filterValues(), key)});
    }
    return reads;
}

// Following the master is a new query for the detail: a pending row is dropped.
void MasterDetailLink::apply(Reads &reads)
{
    // Indexed: iterating an empty list for writing would allocate a block for it.
    for (qsizetype i = 0; i < reads.size(); ++i) {
        Read &read = reads[i];
        Follower &f = follower(*read.detail);
        const TableObject::State before = read.detail->state();
        // Rows never asked for are none to show again.
        const bool heldNone = read.detail->m_unread;
        RowStore previous = read.later ? read.detail->takeFollowedLater() : read.detail->takeFollowedRows(std::move(read.rows));
        // When the master loses its row, the rows of the last followed key are kept rather than
        // released, unless the detail never read any.
        if (read.key.isNull() && !f.followsNothing && !f.followedKey.isNull() && !heldNone) {
            f.heldBackKey = f.followedKey;
            f.heldBack = std::move(previous);
            f.hasHeldBack = true;
        } else {
            // Any other change frees both the replaced rows and any held-back set, so each detail
            // holds at most one set aside.
            releaseRows(std::move(previous));
            releaseRows(std::exchange(f.heldBack, RowStore()));
            f.hasHeldBack = false;
        }
        f.followedKey = read.key;
        f.followsNothing = false;
        // Announced after the follower's key is updated, with the state the detail had before its
        // rows changed.
        read.detail->announceFollowedRows(before);
    }
}

} // namespace core::data
