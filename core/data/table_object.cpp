// Table objects over the sqlite3 C API: rows in memory, current row, edit states, master-detail link.
#include "core/data/table_object.h"

#include "core/common/error.h"
#include "core/data/connection.h"
#include "core/data/field_values.h"
#include "core/data/stored_value.h"

namespace core {

TableObject::TableObject(Connection &con, const TableDef &def, const RegionalSettingsSource &settings, const QString &orderBy,
                         QObject *parent)
    : QObject(parent)
    , m_con(con)
    , m_def(def)
    , m_settings(settings)
    , m_orderBy(orderBy)
    , m_keyIndex(def.indexOf(def.keyField))
{
}

TableObject::~TableObject()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    for (TableObject *detail : std::as_const(m_details))
        detail->m_master = nullptr;
}

void TableObject::setMaster(TableObject *master, const QString &masterField, const QString &detailField)
{
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    master->m_details.append(this);
}

QVariant TableObject::masterKey() const
{
    if (!m_master || m_master->currentIndex() < 0)
        return {};
    return m_master->value(m_masterField);
}

TableObject::Rows TableObject::fetchRows(const QString &filter, const QVariant &key)
{
    ++m_readCount;
    Rows rows;
    if (m_master && key.isNull())
        return rows;
    // The filter is a condition the program itself sets; values never go into it.
    Statement stmt(m_con, selectSql(m_def, filter, m_master ? m_detailField : QString(), m_orderBy));
    if (m_master)
        stmt.bind(1, key);
    const int n = int(m_def.fields.size());
    while (stmt.step()) {
        Row row(n + 1);
        for (int i = 0; i < n; ++i)
            row[i] = readStoredColumn(stmt, i, m_def.fields.at(i));
        row[n] = stmt.integer(n);
        rows.append(std::move(row));
    }
    return rows;
}

QList<TableObject::DetailRead> TableObject::readDetailsFor(const Row *masterRow, bool force)
{
    QList<DetailRead> reads;
    for (TableObject *detail : std::as_const(m_details)) {
        if (!detail->isActive())
            continue;
        const int column = m_def.indexOf(detail->m_masterField);
        const QVariant key = masterRow ? masterRow->at(column) : QVariant();
        if (!force && !detail->m_followsNothing && key == detail->m_followedKey)
            continue;
        if (!force && detail->m_hasHeldBack && !key.isNull() && key == detail->m_heldBackKey)
            reads.append(DetailRead{detail, key, detail->m_heldBack, true});
        else
            reads.append(DetailRead{detail, key, detail->fetchRows(detail->m_filter, key), false});
    }
    return reads;
}

void TableObject::applyDetails(QList<DetailRead> &reads)
{
    // Indexed: iterating an empty list for writing would allocate a block for it.
    for (qsizetype i = 0; i < reads.size(); ++i)
        reads[i].detail->takeRows(reads[i]);
}

// Following the master is a new query for this object: a pending row is dropped.
void TableObject::takeRows(DetailRead &read)
{
    const State before = m_state;
    discardPendingRow();
    if (read.key.isNull() && !m_followsNothing && !m_followedKey.isNull()) {
        m_heldBackKey = m_followedKey;
        m_heldBack = std::move(m_rows);
        m_hasHeldBack = true;
    } else {
        m_heldBack.clear();
        m_hasHeldBack = false;
    }
    m_rows = std::move(read.rows);
    m_followedKey = read.key;
    m_followsNothing = false;
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    if (before != m_state)
        emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::replaceRows(Rows rows, int current, QList<DetailRead> &details)
{
    const State before = m_state;
    m_rows = std::move(rows);
    m_original = Row();
    m_modified = false;
    m_state = State::Browse;
    m_current = current;
    m_bof = m_eof = m_rows.isEmpty();
    applyDetails(details);
    if (before != m_state)
        emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

int TableObject::rowMatching(const Rows &rows, const Row &row, int fallback) const
{
    const int rowid = int(m_def.fields.size());
    const QVariant key = row.at(m_keyIndex);
    for (int i = 0; i < rows.size(); ++i) {
        if (key.isNull() ? rows.at(i).at(m_keyIndex).isNull() && rows.at(i).at(rowid) == row.at(rowid)
                         : rows.at(i).at(m_keyIndex) == key)
            return i;
    }
    return rows.isEmpty() ? -1 : qBound(0, fallback, int(rows.size()) - 1);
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
    Rows rows = fetchRows(m_filter, key);
    const int current = rows.isEmpty() ? -1 : 0;
    QList<DetailRead> details = readDetailsFor(current >= 0 ? &rows.at(current) : nullptr, true);
    if (m_master) {
        m_followedKey = key;
        m_followsNothing = false;
    }
    replaceRows(std::move(rows), current, details);
}

void TableObject::close()
{
    if (!isActive())
        return;
    QList<DetailRead> details = readDetailsFor(nullptr, true);
    discardPendingRow();
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
    m_followsNothing = true;
    m_hasHeldBack = false;
    m_heldBack.clear();
    applyDetails(details);
    emit stateChanged();
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::setFilterSQL(const QString &condition)
{
    if (condition == m_filter)
        return;
    if (!isActive()) {
        m_filter = condition;
        return;
    }
    cancel();
    // Read first: when the new condition cannot be read, the previous one
    // stays with the rows it gave.
    Rows rows = fetchRows(condition, masterKey());
    const int current = rows.isEmpty() ? -1 : 0;
    QList<DetailRead> details = readDetailsFor(current >= 0 ? &rows.at(current) : nullptr, true);
    m_filter = condition;
    replaceRows(std::move(rows), current, details);
}

void TableObject::requireActive() const
{
    if (!isActive())
        throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TableObject::requireEditing() const
{
    if (!isEditing())
        throw Error(QStringLiteral("Dataset not in edit or insert mode"));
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
    QList<DetailRead> details = readDetailsFor(index >= 0 ? &m_rows.at(index) : nullptr, false);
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
    settle();
    if (!m_rows.isEmpty())
        moveCurrent(0);
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void TableObject::last()
{
    requireActive();
    settle();
    if (!m_rows.isEmpty())
        moveCurrent(int(m_rows.size() - 1));
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void TableObject::next()
{
    requireActive();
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
    if (index < 0 || index >= m_rows.size())
        return;
    if (index == m_current && !isEditing())
        return;
    settle();
    // Settling may have dropped an inserted row before index.
    index = qMin(index, int(m_rows.size()) - 1);
    if (index < 0)
        return;
    moveCurrent(index);
    m_bof = index == 0;
    m_eof = false;
}

bool TableObject::locate(const QString &field, const QVariant &value)
{
    requireActive();
    const int column = m_def.indexOf(field);
    if (column < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(field));
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).at(column) == value) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

void TableObject::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_rows.isEmpty()) {
        append();
        return;
    }
    m_original = m_rows.at(m_current);
    m_modified = false;
    setState(State::Edit);
}

void TableObject::append()
{
    requireActive();
    settle();
    Row row(m_def.fields.size() + 1);
    if (m_master)
        row[m_def.indexOf(m_detailField)] = masterKey();
    QList<DetailRead> details = readDetailsFor(&row, false);
    m_original = Row();
    m_insertReturn = m_current;
    m_rows.append(std::move(row));
    m_current = int(m_rows.size() - 1);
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
        throw Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    m_rows[m_current][column] = convertFieldValue(m_def.fields.at(column), value, m_settings());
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
        throw Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    if (m_current < 0 || m_current >= m_rows.size())
        return {};
    return m_rows.at(m_current).at(column);
}

QString TableObject::text(const QString &fieldName) const
{
    return fieldText(m_def.field(fieldName), value(fieldName), m_settings());
}

QVariant TableObject::valueAt(int row, int fieldIndex) const
{
    return m_rows.at(row).at(fieldIndex);
}

QString TableObject::textAt(int row, int fieldIndex) const
{
    return fieldText(m_def.fields.at(fieldIndex), m_rows.at(row).at(fieldIndex), m_settings());
}

// A stored row is addressed by its key; a row stored without a key (the
// protocol editor on an empty list makes one) by its rowid, so that it can
// be changed and deleted like any other.
Statement &TableObject::addressedStatement(std::unique_ptr<Statement> &byKey, std::unique_ptr<Statement> &byRowid,
                                           QString (*sql)(const TableDef &, RowAddress), const QVariant &key)
{
    std::unique_ptr<Statement> &stmt = key.isNull() ? byRowid : byKey;
    if (!stmt)
        stmt = std::make_unique<Statement>(m_con, sql(m_def, key.isNull() ? RowAddress::ByRowid : RowAddress::ByKey));
    stmt->reset();
    return *stmt;
}

void TableObject::post()
{
    requireEditing();
    takeOverText();
    Row &row = m_rows[m_current];
    const int n = int(m_def.fields.size());
    // A new key is a new master row for the details: what they will show is read first.
    QList<DetailRead> details = readDetailsFor(&row, false);
    if (m_state == State::Insert) {
        insertRow(row);
    } else {
        const QVariant key = m_original.at(m_keyIndex);
        Statement &update = addressedStatement(m_update, m_updateKeyless, updateSql, key);
        for (int i = 0; i < n; ++i)
            update.bind(i + 1, row.at(i));
        update.bind(n + 1, key.isNull() ? m_original.at(n) : key);
        update.execute();
        if (update.changes() == 0)
            throw Error(QStringLiteral("Die zu ändernde Zeile ist nicht mehr in der Tabelle „%1“.").arg(m_def.name));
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

// Writes a new row to the file and keeps its rowid in the row.
void TableObject::insertRow(Row &row)
{
    const int n = int(m_def.fields.size());
    if (!m_insert)
        m_insert = std::make_unique<Statement>(m_con, insertSql(m_def));
    m_insert->reset();
    for (int i = 0; i < n; ++i)
        m_insert->bind(i + 1, row.at(i));
    m_insert->execute();
    row[n] = m_insert->lastInsertRowid();
}

void TableObject::appendRecord(const QList<QVariant> &values)
{
    requireActive();
    settle();
    const int n = int(m_def.fields.size());
    Row row(n + 1);
    const RegionalSettings &rs = m_settings();
    for (int i = 0; i < n && i < values.size(); ++i)
        row[i] = convertFieldValue(m_def.fields.at(i), values.at(i), rs);
    if (m_master) {
        QVariant &link = row[m_def.indexOf(m_detailField)];
        if (link.isNull())
            link = masterKey();
    }
    // A new key is a new master row for the details: what they will show is read first.
    QList<DetailRead> details = readDetailsFor(&row, false);
    insertRow(row);
    m_rows.append(std::move(row));
    m_current = int(m_rows.size() - 1);
    m_bof = m_eof = false;
    applyDetails(details);
    emit rowInserted(m_current);
    emit currentChanged(m_current);
}

// Drops the pending row in memory only; the caller tells the listeners.
void TableObject::discardPendingRow()
{
    if (m_state == State::Insert) {
        m_rows.removeAt(m_current);
        m_current = m_insertReturn >= 0 && m_insertReturn < m_rows.size() ? m_insertReturn : int(m_rows.size()) - 1;
        m_bof = m_eof = m_rows.isEmpty();
    } else if (m_state == State::Edit) {
        m_rows[m_current] = m_original;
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
    int back = row;
    if (inserted)
        back = m_insertReturn >= 0 && m_insertReturn < m_rows.size() - 1 ? m_insertReturn : int(m_rows.size()) - 2;
    const Row &shown = inserted ? (back >= 0 ? m_rows.at(back) : Row()) : m_original;
    QList<DetailRead> details = readDetailsFor(shown.isEmpty() ? nullptr : &shown, false);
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
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const Row stored = m_state == State::Edit ? m_original : m_rows.at(m_current);
    const int removed = m_current;
    const int next = removed + 1 < m_rows.size() ? removed + 1 : removed - 1;
    QList<DetailRead> details = readDetailsFor(next >= 0 ? &m_rows.at(next) : nullptr, false);
    const QVariant key = stored.at(m_keyIndex);
    Statement &del = addressedStatement(m_delete, m_deleteKeyless, deleteSql, key);
    del.bind(int(m_def.fields.size()) + 1, key.isNull() ? stored.at(m_def.fields.size()) : key);
    del.execute();
    if (del.changes() == 0) {
        const QString message = QStringLiteral("Die zu löschende Zeile ist nicht mehr in der Tabelle „%1“.").arg(m_def.name);
        reread();
        throw Error(message);
    }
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
    requireActive();
    settle();
    const QVariant key = masterKey();
    Rows rows = fetchRows(m_filter, key);
    const int current = m_current >= 0 ? rowMatching(rows, m_rows.at(m_current), m_current) : (rows.isEmpty() ? -1 : 0);
    QList<DetailRead> details = readDetailsFor(current >= 0 ? &rows.at(current) : nullptr, true);
    if (m_master)
        m_followedKey = key;
    replaceRows(std::move(rows), current, details);
}

void TableObject::reread()
{
    requireActive();
    const QVariant key = masterKey();
    discardPendingRow();
    Rows rows;
    int current = -1;
    QList<DetailRead> details;
    try {
        rows = fetchRows(m_filter, key);
        current = m_current >= 0 ? rowMatching(rows, m_rows.at(m_current), m_current) : (rows.isEmpty() ? -1 : 0);
        details = readDetailsFor(current >= 0 ? &rows.at(current) : nullptr, true);
    } catch (...) {
        Rows none;
        QList<DetailRead> empty = readDetailsFor(nullptr, true);
        m_followsNothing = true;
        replaceRows(std::move(none), -1, empty);
        throw;
    }
    if (m_master) {
        m_followedKey = key;
        m_followsNothing = false;
    }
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

} // namespace core
