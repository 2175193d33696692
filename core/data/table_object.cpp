// Table objects over the data layer's connection: rows in memory, current row, edit states; the details follow through a link.
#include "core/data/table_object.h"

#include "core/common/error.h"
#include "core/data/changed_elsewhere.h"
#include "core/db/connection.h"
#include "core/schema/field_values.h"

#include <QScopeGuard>
#include <utility>

namespace core::data {

TableObject::TableObject(db::Connection &con, const schema::TableDef &def, const common::RegionalSettingsSource &settings, const QString &orderBy,
                         QObject *parent)
    : QObject(parent)
    , m_con(con)
    , m_def(def)
    , m_settings(settings)
    , m_orderBy(orderBy)
    , m_rows(def.fields)
    , m_keyIndex(def.indexOf(def.keyField))
{
}

TableObject::~TableObject()
{
    if (m_following)
        m_following->removeDetail(*this);
}

void TableObject::setMaster(TableObject *master, const QString &masterField, const QString &detailField)
{
    if (m_following)
        m_following->removeDetail(*this);
    if (!master->m_details)
        master->m_details = std::make_unique<MasterDetailLink>(*master);
    master->m_details->addDetail(*this, masterField, detailField);
    m_following = master->m_details.get();
}

QVariant TableObject::masterKey() const
{
    return m_following ? m_following->masterKey(*this) : QVariant();
}

RowStore TableObject::fetchRows(const QString &filter, const QList<QVariant> &values, const QVariant &key)
{
    ++m_readCount;
    RowStore rows(m_def.fields);
    if (m_following && key.isNull())
        return rows;
    // The filter is a condition the program itself sets; values never go into
    // its text, they are bound.
    db::Statement stmt(m_con, db::selectSql(m_def, filter, m_following ? m_following->detailField(*this) : QString(), m_orderBy,
                                    m_con.dialect(), int(values.size())));
    for (int i = 0; i < values.size(); ++i)
        stmt.bind(i + 1, values.at(i));
    if (m_following)
        stmt.bind(int(values.size()) + 1, key);
    while (stmt.step())
        rows.appendFromStatement(stmt);
    return rows;
}

// Reading in a const accessor changes only what the object holds, not what it
// shows: the rows are those the file holds for the current key and filter.
const RowStore &TableObject::held() const
{
    if (m_unread)
        const_cast<TableObject *>(this)->readUnheld();
    return m_rows;
}

// A failed read leaves the object holding no rows, as reread does, and the
// master's next move reads them whatever its key.
void TableObject::readUnheld()
{
    m_unread = false;
    const QVariant key = masterKey();
    try {
        m_rows = fetchRows(m_filter, m_filterValues, key);
    } catch (...) {
        if (m_following)
            m_following->followNothing(*this);
        throw;
    }
    m_current = m_unreadFromStart ? (m_rows.isEmpty() ? -1 : 0) : int(m_rows.size()) - 1;
    m_bof = m_unreadFromStart || m_rows.isEmpty();
    m_eof = m_rows.isEmpty();
    if (m_following)
        m_following->followed(*this, key);
}

TableObject::DetailReads TableObject::readDetailsAt(const RowStore &rows, int index, bool force)
{
    if (!m_details)
        return {};
    return m_details->read([&](int column) { return index >= 0 ? rows.value(index, column) : QVariant(); }, force);
}

TableObject::DetailReads TableObject::readDetailsFor(const Row &row, bool force)
{
    if (!m_details)
        return {};
    return m_details->read([&](int column) { return row.at(column); }, force);
}

void TableObject::applyDetails(DetailReads &reads)
{
    if (m_details)
        m_details->apply(reads);
}

RowStore TableObject::takeFollowedLater()
{
    RowStore previous = takeFollowedRows(RowStore(m_def.fields));
    m_unread = true;
    m_unreadFromStart = true;
    return previous;
}

RowStore TableObject::takeFollowedRows(RowStore rows)
{
    discardPendingRow();
    m_unread = false;
    RowStore previous = std::move(m_rows);
    m_rows = std::move(rows);
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    return previous;
}

void TableObject::announceFollowedRows(State before)
{
    if (before != m_state)
        emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::replaceRows(RowStore rows, int current, DetailReads &details)
{
    const State before = m_state;
    m_unread = false;
    RowStore previous = std::exchange(m_rows, std::move(rows));
    m_original = Row();
    m_modified = false;
    m_state = State::Browse;
    m_current = current;
    m_bof = m_eof = m_rows.isEmpty();
    releaseRows(std::move(previous));
    applyDetails(details);
    if (before != m_state)
        emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

int TableObject::rowMatching(const RowStore &rows, const Row &row, int fallback) const
{
    const int rowid = rows.rowidColumn();
    const QVariant key = row.at(m_keyIndex);
    for (int i = 0; i < rows.size(); ++i) {
        if (key.isNull() ? rows.value(i, m_keyIndex).isNull() && rows.value(i, rowid) == row.at(rowid)
                         : rows.value(i, m_keyIndex) == key)
            return i;
    }
    return rows.isEmpty() ? -1 : qBound(0, fallback, rows.size() - 1);
}

void TableObject::open()
{
    if (isActive())
        return;
    // Each table is checked as it opens: the tables opened before a failure stay open.
    m_con.checkTable(m_def);
    m_insert.reset();
    m_update.reset();
    m_updateKeyless.reset();
    m_delete.reset();
    m_deleteKeyless.reset();
    const QVariant key = masterKey();
    RowStore rows = fetchRows(m_filter, m_filterValues, key);
    const int current = rows.isEmpty() ? -1 : 0;
    DetailReads details = readDetailsAt(rows, current, true);
    if (m_following)
        m_following->followed(*this, key);
    replaceRows(std::move(rows), current, details);
}

void TableObject::close()
{
    if (!isActive())
        return;
    DetailReads details = readDetailsAt(m_rows, -1, true);
    discardPendingRow();
    m_unread = false;
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    if (m_following) {
        m_following->followNothing(*this);
        m_following->dropHeldBack(*this);
    }
    applyDetails(details);
    emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::setFilterSQL(const QString &condition)
{
    setFilterSQL(condition, {}, false);
}

void TableObject::setFilterSQL(const QString &condition, const QList<QVariant> &values, bool keepCurrent)
{
    if (condition == m_filter && values == m_filterValues)
        return;
    if (!isActive()) {
        m_filter = condition;
        m_filterValues = values;
        return;
    }
    const Row before = keepCurrent && m_current >= 0 ? m_rows.row(m_current) : Row();
    cancel();
    // Read first: when the new condition cannot be read, the previous one
    // stays with the rows it gave.
    RowStore rows = fetchRows(condition, values, masterKey());
    int current = rows.isEmpty() ? -1 : 0;
    if (!before.isEmpty() && !rows.isEmpty())
        current = rowMatching(rows, before, 0);
    // A log that stays current keeps the lines already read for it.
    DetailReads details = readDetailsAt(rows, current, !keepCurrent);
    m_filter = condition;
    m_filterValues = values;
    replaceRows(std::move(rows), current, details);
}

void TableObject::requireActive() const
{
    if (!isActive())
        throw common::Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TableObject::requireEditing() const
{
    if (!isEditing())
        throw common::Error(QStringLiteral("Dataset not in edit or insert mode"));
}

void TableObject::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void TableObject::moveCurrent(int index)
{
    if (index == m_current)
        return;
    DetailReads details = readDetailsAt(m_rows, index, false);
    m_current = index;
    applyDetails(details);
    emit currentChanged(m_current);
}

void TableObject::takeOverText()
{
    // A copy: a hook may make its control unregister.
    const QList<TakeOverHook> hooks = m_takeOverHooks;
    for (const TakeOverHook &hook : hooks)
        hook.run();
}

void TableObject::settle()
{
    if (!isEditing())
        return;
    takeOverText();
    if (m_modified)
        post();
    else
        cancel();
}

void TableObject::first()
{
    requireActive();
    held();
    settle();
    if (!m_rows.isEmpty())
        moveCurrent(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void TableObject::last()
{
    requireActive();
    held();
    settle();
    if (!m_rows.isEmpty())
        moveCurrent(m_rows.size() - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void TableObject::next()
{
    requireActive();
    held();
    settle();
    if (m_current + 1 < m_rows.size()) {
        moveCurrent(m_current + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = false;
        m_eof = true;
    }
}

void TableObject::prior()
{
    requireActive();
    held();
    settle();
    if (m_current > 0) {
        moveCurrent(m_current - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = false;
        m_bof = true;
    }
}

void TableObject::moveTo(int index)
{
    requireActive();
    held();
    if (index < 0 || index >= m_rows.size())
        return;
    if (index == m_current && !isEditing())
        return;
    settle();
    // Settling may have dropped an inserted row before index.
    index = qMin(index, m_rows.size() - 1);
    if (index < 0)
        return;
    moveCurrent(index);
    m_bof = index == 0;
    m_eof = false;
}

bool TableObject::locate(const QString &field, const QVariant &value)
{
    requireActive();
    held();
    const int column = m_def.indexOf(field);
    if (column < 0)
        throw common::Error(QStringLiteral("Field '%1' not found").arg(field));
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.value(i, column) == value) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

void TableObject::edit()
{
    requireActive();
    held();
    if (isEditing())
        return;
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    m_original = m_rows.row(m_current);
    m_modified = false;
    setState(State::Edit);
}

void TableObject::append()
{
    requireActive();
    held();
    settle();
    Row row(m_def.fields.size() + 1);
    if (m_following)
        row[m_def.indexOf(m_following->detailField(*this))] = masterKey();
    DetailReads details = readDetailsFor(row, false);
    m_rows.append(row);
    m_original = Row();
    m_insertReturn = m_current;
    m_current = m_rows.size() - 1;
    m_modified = false;
    m_bof = m_eof = false;
    m_state = State::Insert;
    applyDetails(details);
    emit rowInserted(m_current);
    emit stateChanged();
    emit currentChanged(m_current);
}

void TableObject::setValue(const QString &fieldName, const QVariant &value)
{
    requireEditing();
    const int column = m_def.indexOf(fieldName);
    if (column < 0)
        throw common::Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    m_rows.setValue(m_current, column, schema::convertFieldValue(m_def.fields.at(column), value, m_settings()));
    m_modified = true;
    emit rowUpdated(m_current);
    emit fieldChanged(m_def.fields.at(column).name);
}

void TableObject::setText(const QString &fieldName, const QString &text)
{
    setValue(fieldName, text.isEmpty() ? QVariant() : QVariant(text));
}

QVariant TableObject::value(const QString &fieldName) const
{
    const int column = m_def.indexOf(fieldName);
    if (column < 0)
        throw common::Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    held();
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return m_rows.value(m_current, column);
}

QString TableObject::text(const QString &fieldName) const
{
    return schema::fieldText(m_def.field(fieldName), value(fieldName), m_settings());
}

QVariant TableObject::valueAt(int row, int fieldIndex) const
{
    return held().value(row, fieldIndex);
}

QString TableObject::textAt(int row, int fieldIndex) const
{
    return schema::fieldText(m_def.fields.at(fieldIndex), held().value(row, fieldIndex), m_settings());
}

// A stored row is addressed by its key; a row stored without a key (the
// protocol editor on an empty list makes one) by its rowid, so that it can
// be changed and deleted like any other.
db::Statement &TableObject::addressedStatement(std::unique_ptr<db::Statement> &byKey, std::unique_ptr<db::Statement> &byRowid,
                                           QString (*sql)(const schema::TableDef &, db::RowAddress, db::Dialect), const QVariant &key)
{
    std::unique_ptr<db::Statement> &stmt = key.isNull() ? byRowid : byKey;
    if (!stmt)
        stmt = std::make_unique<db::Statement>(m_con, sql(m_def, key.isNull() ? db::RowAddress::ByRowid : db::RowAddress::ByKey, m_con.dialect()));
    stmt->reset();
    return *stmt;
}

void TableObject::post()
{
    requireEditing();
    takeOverText();
    Row row = m_rows.row(m_current);
    const int n = int(m_def.fields.size());
    // A new key is a new master row for the details: what they will show is read first.
    DetailReads details = readDetailsFor(row, false);
    if (m_state == State::Insert) {
        insertRow(row);
        m_rows.setValue(m_current, n, row.at(n));
    } else {
        const QVariant key = m_original.at(m_keyIndex);
        db::Statement &update = addressedStatement(m_update, m_updateKeyless, db::updateSql, key);
        for (int i = 0; i < n; ++i)
            update.bind(i + 1, row.at(i));
        update.bind(n + 1, key.isNull() ? m_original.at(n) : key);
        writeUnlessChangedElsewhere(update, m_original, Write::Update);
    }
    const bool inserted = m_state == State::Insert;
    m_original = Row();
    m_modified = false;
    m_state = State::Browse;
    applyDetails(details);
    emit stateChanged();
    // A new row is a new current row for the details that follow it.
    if (inserted)
        emit currentChanged(m_current);
}

// Reads the row at read's address as the file holds it now. Gone when there
// is none; otherwise its columns, exactly as stored, go into stored, and
// Changed tells that its fields read back other than read's. Compared as
// read, not as stored: a value in a form this program would not write (a
// date with a time of day, a number as text) is no change.
TableObject::Stored TableObject::readStored(const Row &read, Row &stored)
{
    const int n = int(m_def.fields.size());
    const QVariant key = read.at(m_keyIndex);
    db::Statement select(m_con, db::selectAddressedSql(m_def, key.isNull() ? db::RowAddress::ByRowid : db::RowAddress::ByKey));
    select.bind(1, key.isNull() ? read.at(n) : key);
    if (!select.step())
        return Stored::Gone;
    RowStore now(m_def.fields);
    now.appendFromStatement(select);
    stored = Row(n);
    for (int i = 0; i < n; ++i)
        stored[i] = select.stored(i);
    for (int i = 0; i < n; ++i) {
        if (now.value(0, i) != read.at(i))
            return Stored::Changed;
    }
    return Stored::AsRead;
}

// Another program (or another PC on the same database) may have changed or
// deleted the row since this object read it: the write, its new values and
// address bound, runs only while the file still holds the row as read, and
// its condition holds the stored values so that nothing changes in between.
// Otherwise the rows are read again, so that the lists show what the file
// holds, and the user is told what happened.
void TableObject::writeUnlessChangedElsewhere(db::Statement &write, const Row &read, Write kind)
{
    const int n = int(m_def.fields.size());
    Row stored;
    Stored found = readStored(read, stored);
    if (found == Stored::AsRead) {
        for (int i = 0; i < n; ++i)
            write.bind(n + 2 + i, stored.at(i));
        write.execute();
        if (write.changes() > 0)
            return;
        found = readStored(read, stored) == Stored::Gone ? Stored::Gone : Stored::Changed;
    }
    const QString message = kind == Write::Update
        ? (found == Stored::Gone
               ? QStringLiteral("%1 wurde inzwischen an anderer Stelle gelöscht. Die Änderung wurde nicht gespeichert.")
               : QStringLiteral("%1 wurde inzwischen an anderer Stelle geändert. Die Änderung wurde nicht gespeichert; angezeigt "
                                "wird jetzt, was die Datenbank enthält."))
        : (found == Stored::Gone
               ? QStringLiteral("%1 wurde inzwischen an anderer Stelle gelöscht.")
               : QStringLiteral("%1 wurde inzwischen an anderer Stelle geändert und deshalb nicht gelöscht; angezeigt wird jetzt, "
                                "was die Datenbank enthält."));
    const QList<QVariant> readValues(read.begin(), read.begin() + n);
    QList<QVariant> typed;
    if (kind == Write::Update && m_current >= 0) {
        const Row pending = m_rows.row(m_current);
        typed = QList<QVariant>(pending.begin(), pending.begin() + n);
    }
    try {
        reread();
    } catch (const common::Error &) {
        // Such an object holds no rows until it is read again; the conflict is what the user is to know.
    }
    throw ChangedElsewhere(message.arg(m_def.rowCaption), found == Stored::Gone ? ChangedElsewhere::Found::Gone : ChangedElsewhere::Found::Changed,
                           readValues, typed);
}

// Writes a new row to the file and keeps its rowid in the row.
db::Statement &TableObject::insertStatement()
{
    if (!m_insert)
        m_insert = std::make_unique<db::Statement>(m_con, m_def);
    m_insert->reset();
    return *m_insert;
}

void TableObject::insertRow(Row &row)
{
    const int n = int(m_def.fields.size());
    db::Statement &insert = insertStatement();
    for (int i = 0; i < n; ++i)
        insert.bind(i + 1, row.at(i));
    insert.execute();
    row[n] = insert.lastInsertRowid();
}

void TableObject::appendRecord(const QList<QVariant> &values)
{
    requireActive();
    held();
    settle();
    const int n = int(m_def.fields.size());
    Row row(n + 1);
    const platform::RegionalSettings &rs = m_settings();
    for (int i = 0; i < n && i < values.size(); ++i)
        row[i] = schema::convertFieldValue(m_def.fields.at(i), values.at(i), rs);
    if (m_following) {
        QVariant &link = row[m_def.indexOf(m_following->detailField(*this))];
        if (link.isNull())
            link = masterKey();
    }
    // A new key is a new master row for the details: what they will show is read first.
    DetailReads details = readDetailsFor(row, false);
    insertRow(row);
    m_rows.append(row);
    m_current = m_rows.size() - 1;
    m_bof = m_eof = false;
    applyDetails(details);
    emit rowInserted(m_current);
    emit currentChanged(m_current);
}

TableObject::UnheldRow::UnheldRow(const schema::TableDef &def, const platform::RegionalSettings &rs, int linkColumn,
                                  const QVariant &link)
    : m_def(def)
    , m_rs(rs)
    , m_linkColumn(linkColumn)
    , m_link(link)
    , m_bound(def.fields.size())
    , m_held(def.fields.size())
{
}

void TableObject::UnheldRow::start(db::Statement &insert)
{
    m_insert = &insert;
    m_held.fill(Held::Null);
}

void TableObject::UnheldRow::next()
{
    m_bound.fill(false);
}

// The link is bound at the first row only, and a field a row leaves empty is
// bound only when the row before set it: an import's lines bind their own
// values and nothing else.
void TableObject::UnheldRow::finish()
{
    for (int i = 0; i < m_bound.size(); ++i) {
        if (m_bound.at(i)) {
            m_held[i] = Held::Set;
            continue;
        }
        const Held wanted = i == m_linkColumn ? Held::Link : Held::Null;
        if (m_held.at(i) == wanted)
            continue;
        if (wanted == Held::Link)
            m_insert->bind(i + 1, m_link);
        else
            m_insert->bindNull(i + 1);
        m_held[i] = wanted;
    }
}

bool TableObject::UnheldRow::ofKind(int field, schema::FieldKind kind) const
{
    return m_def.fields.at(field).kind == kind;
}

void TableObject::UnheldRow::setValue(int field, const QVariant &value)
{
    const QVariant converted = schema::convertFieldValue(m_def.fields.at(field), value, m_rs);
    if (converted.isNull())
        return;
    m_insert->bind(field + 1, converted);
    m_bound[field] = true;
}

void TableObject::UnheldRow::setInteger(int field, int value)
{
    if (!ofKind(field, schema::FieldKind::Integer))
        return setValue(field, value);
    m_insert->bindInteger(field + 1, value);
    m_bound[field] = true;
}

void TableObject::UnheldRow::setText(int field, QStringView text)
{
    if (text.isNull())
        return;
    if (!schema::holdsTextAsIs(m_def.fields.at(field), text))
        return setValue(field, text.toString());
    m_insert->bindText(field + 1, text);
    m_bound[field] = true;
}

template <typename T>
void TableObject::UnheldRow::bindAs(int field, schema::FieldKind kind, const T &value, void (db::Statement::*bind)(int, const T &))
{
    if (!ofKind(field, kind))
        return setValue(field, QVariant::fromValue(value));
    (m_insert->*bind)(field + 1, value);
    m_bound[field] = true;
}

void TableObject::UnheldRow::setDate(int field, const QDate &date)
{
    if (date.isValid())
        bindAs(field, schema::FieldKind::Date, date, &db::Statement::bindDate);
}

void TableObject::UnheldRow::setTime(int field, const QTime &time)
{
    if (time.isValid())
        bindAs(field, schema::FieldKind::Time, time, &db::Statement::bindTime);
}

void TableObject::appendUnheld(int count, const std::function<const QList<QVariant> &(int)> &rowAt)
{
    appendUnheld(count, [&](int r, UnheldRow &row) {
        const QList<QVariant> &values = rowAt(r);
        for (int i = 0; i < values.size() && i < m_def.fields.size(); ++i)
            row.setValue(i, values.at(i));
    });
}

void TableObject::appendUnheld(int count, const std::function<void(int, UnheldRow &)> &fill)
{
    requireActive();
    if (m_details)
        throw common::Error(QStringLiteral("Cannot append rows unheld to a dataset that others follow"));
    settle();
    const int linkColumn = m_following ? m_def.indexOf(m_following->detailField(*this)) : -1;
    UnheldRow row(m_def, m_settings(), linkColumn, masterKey());
    // What was held stops being what the file holds with the first row written.
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_unread = true;
    m_unreadFromStart = false;
    // Each value goes from its conversion straight to the statement: no row
    // is kept, so none is built.
    try {
        db::Statement &insert = insertStatement();
        // No row is held, so none needs its number: the file or server gives it.
        insert.setRowidsAsked(false);
        const auto asked = qScopeGuard([&insert] { insert.setRowidsAsked(true); });
        row.start(insert);
        for (int r = 0; r < count; ++r) {
            if (r > 0)
                insert.rewind();
            row.next();
            fill(r, row);
            row.finish();
            insert.execute();
        }
    } catch (...) {
        emit rowsReset();
        throw;
    }
    emit rowsReset();
}

// Drops the pending row in memory only; the caller tells the listeners.
void TableObject::discardPendingRow()
{
    if (m_state == State::Insert) {
        m_rows.removeAt(m_current);
        m_current = m_insertReturn >= 0 && m_insertReturn < m_rows.size() ? m_insertReturn : m_rows.size() - 1;
        m_bof = m_eof = m_rows.isEmpty();
    } else if (m_state == State::Edit) {
        m_rows.setRow(m_current, m_original);
    } else {
        return;
    }
    m_original = Row();
    m_modified = false;
    m_state = State::Browse;
}

void TableObject::cancel()
{
    if (!isEditing())
        return;
    const bool inserted = m_state == State::Insert;
    const int row = m_current;
    DetailReads details;
    if (inserted) {
        const int back = m_insertReturn >= 0 && m_insertReturn < m_rows.size() - 1 ? m_insertReturn : m_rows.size() - 2;
        details = readDetailsAt(m_rows, back, false);
    } else {
        details = readDetailsFor(m_original, false);
    }
    discardPendingRow();
    applyDetails(details);
    // Listeners hear of it only now, with the object in the browse state and
    // its current row in place.
    if (inserted)
        emit rowRemoved(row);
    else
        emit rowUpdated(m_current);
    emit stateChanged();
    emit currentChanged(m_current);
}

void TableObject::remove()
{
    requireActive();
    held();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        throw common::Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const Row stored = m_state == State::Edit ? m_original : m_rows.row(m_current);
    const int removed = m_current;
    const int next = removed + 1 < m_rows.size() ? removed + 1 : removed - 1;
    DetailReads details = readDetailsAt(m_rows, next, false);
    const QVariant key = stored.at(m_keyIndex);
    const int rowid = m_rows.rowidColumn();
    db::Statement &del = addressedStatement(m_delete, m_deleteKeyless, db::deleteSql, key);
    del.bind(rowid + 1, key.isNull() ? stored.at(rowid) : key);
    writeUnlessChangedElsewhere(del, stored, Write::Delete);
    const State before = m_state;
    m_rows.removeAt(removed);
    m_original = Row();
    m_modified = false;
    m_state = State::Browse;
    m_current = next < 0 ? -1 : qMin(next, removed);
    m_bof = m_eof = m_rows.isEmpty();
    applyDetails(details);
    emit rowRemoved(removed);
    if (before != m_state)
        emit stateChanged();
    emit currentChanged(m_current);
}

void TableObject::refresh()
{
    refreshReading(true);
}

void TableObject::refreshRows()
{
    refreshReading(false);
}

void TableObject::refreshReading(bool allDetails)
{
    requireActive();
    settle();
    const QVariant key = masterKey();
    RowStore rows = fetchRows(m_filter, m_filterValues, key);
    const int current = m_current >= 0 ? rowMatching(rows, m_rows.row(m_current), m_current) : (rows.isEmpty() ? -1 : 0);
    DetailReads details = readDetailsAt(rows, current, allDetails);
    if (m_following)
        m_following->followed(*this, key);
    replaceRows(std::move(rows), current, details);
}

void TableObject::reread()
{
    requireActive();
    const QVariant key = masterKey();
    discardPendingRow();
    RowStore rows;
    int current = -1;
    DetailReads details;
    try {
        rows = fetchRows(m_filter, m_filterValues, key);
        current = m_current >= 0 ? rowMatching(rows, m_rows.row(m_current), m_current) : (rows.isEmpty() ? -1 : 0);
        details = readDetailsAt(rows, current, true);
    } catch (...) {
        DetailReads empty = readDetailsAt(m_rows, -1, true);
        if (m_following)
            m_following->followNothing(*this);
        replaceRows(RowStore(m_def.fields), -1, empty);
        throw;
    }
    if (m_following)
        m_following->followed(*this, key);
    replaceRows(std::move(rows), current, details);
}

void TableObject::addTakeOverHook(const void *owner, std::function<void()> hook)
{
    removeTakeOverHook(owner);
    m_takeOverHooks.append(TakeOverHook{owner, std::move(hook)});
}

void TableObject::removeTakeOverHook(const void *owner)
{
    m_takeOverHooks.removeIf([owner](const TakeOverHook &hook) { return hook.owner == owner; });
}

} // namespace core::data
