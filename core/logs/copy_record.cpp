// The copy record's rows read and written by plain statements, every value bound.
#include "core/logs/copy_record.h"

#include "core/common/record_id.h"
#include "core/db/connection.h"
#include "core/db/create_database.h"
#include "core/db/table_sql.h"
#include "core/schema/field_names.h"
#include "core/schema/schema.h"

#include <QCryptographicHash>
#include <QDate>
#include <QTime>

namespace core::logs::copyrecord {

namespace {

// Joins peer, table and row key with slashes into the single key column, so one value names the
// row for all three; peer "A", table "LogHeader" and row "r1" give "A/LogHeader/r1".
QString copyKey(const QString &peer, const QString &table, const QString &rowKey)
{
    return peer + QLatin1Char('/') + table + QLatin1Char('/') + rowKey;
}

// The binds follow the column order that insertSql gives for the copy record: the joined key,
// peer, table, row key, then hash.
void insertRow(db::Connection &con, const QString &peer, const QString &table, const QString &rowKey, const QString &hash)
{
    db::Statement insert(con, db::insertSql(schema::copyRecord(), con.dialect()));
    insert.bind(1, copyKey(peer, table, rowKey));
    insert.bind(2, peer);
    insert.bind(3, table);
    insert.bind(4, rowKey);
    insert.bind(5, hash);
    insert.execute();
}

} // namespace

// The database's own identity is the row whose peer_id is bound empty, and its row_key is the
// identity. The first call creates the table and that row, and later calls read the same id back,
// so the identity stays fixed across copies.
QString ownIdentity(db::Connection &con)
{
    db::createTableWhenMissing(con, schema::copyRecord());
    db::Statement own(con, QStringLiteral("SELECT row_key FROM CopyRecord WHERE peer_id = ?1"));
    own.bind(1, QString(QLatin1String("")));
    if (own.step())
        return own.text(0);
    const QString id = common::newRecordId();
    insertRow(con, QString(QLatin1String("")), QString(QLatin1String("")), id, QString(QLatin1String("")));
    return id;
}

QHash<QString, QString> alike(const db::Connection &con, const QString &peer, const QString &table)
{
    db::Statement rows(con, QStringLiteral("SELECT row_key, row_hash FROM CopyRecord WHERE peer_id = ?1 AND table_name = ?2"));
    rows.bind(1, peer);
    rows.bind(2, table);
    QHash<QString, QString> hashes;
    while (rows.step())
        hashes.insert(rows.text(0), rows.text(1));
    return hashes;
}

// Deletes every row for this peer and table, then inserts one row per entry. Keys missing from
// hashes are therefore dropped, and an empty hash clears the table's record for that peer.
void storeAlike(db::Connection &con, const QString &peer, const QString &table, const QHash<QString, QString> &hashes)
{
    db::Statement drop(con, QStringLiteral("DELETE FROM CopyRecord WHERE peer_id = ?1 AND table_name = ?2"));
    drop.bind(1, peer);
    drop.bind(2, table);
    drop.execute();
    for (auto it = hashes.cbegin(); it != hashes.cend(); ++it)
        insertRow(con, peer, table, it.key(), it.value());
}

// Each value adds one marker byte. A null adds its marker alone, and any other value adds a
// different marker followed by its UTF-8 text, so a null and an empty text hash differently.
QString hashOf(const QList<QVariant> &values)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariant &value : values) {
        if (value.isNull()) {
            hash.addData(QByteArrayView("\x01", 1));
            continue;
        }
        QString text;
        // Dates are written in ISO form and times to whole seconds, so the same date or time
        // hashes alike whichever type or precision the engine returns.
        if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(Qt::ISODate);
        else if (value.typeId() == QMetaType::QTime)
            text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
        else
            text = value.toString();
        hash.addData(QByteArrayView("\x02", 1));
        hash.addData(text.toUtf8());
    }
    // Hex of SHA-256: always 64 characters.
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace core::copyrecord
