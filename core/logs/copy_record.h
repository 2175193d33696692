// The record of the last copy between two databases, kept in each: the identity of each database and what both held alike.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::logs {

namespace copyrecord {

// This database's identity, made (with the record's table, when missing) at
// the first copy that involves it.
QString ownIdentity(db::Connection &con);

// The hashes of the rows of table that were alike in con and peer after
// their last copy, by the rows' keys; empty before the first.
QHash<QString, QString> alike(const db::Connection &con, const QString &peer, const QString &table);

// Replaces what con records as alike with peer for table (inside the caller's transaction).
void storeAlike(db::Connection &con, const QString &peer, const QString &table, const QHash<QString, QString> &hashes);

// A hash of values, the same on every engine for the same values.
QString hashOf(const QList<QVariant> &values);

} // namespace copyrecord

} // namespace core::logs
