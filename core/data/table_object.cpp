// Table objects over the sqlite3 C API: rows in memory, current row, edit states, master-detail link.
#include "core/data/table_object.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/connection.h"
#include "core/data/data_source.h"
#include "platform/regional_settings.h"

#include <QStringList>

namespace core {

namespace {

// Cut to the field's size in characters, never between the halves of a surrogate pair.
QString cutToSize(QString text, int size)
{
    if (size > 0 && text.size() > size) {
        text.truncate(size);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Stored dates and times come back in the one form storedDate and storedTime
// write; reading them by hand keeps long logs quick to open.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QDate readDate(const QString &text)
{
    if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
        const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
        if (date.isValid())
            return date;
    }
    return QDate::fromString(QStringView(text).left(10), Qt::ISODate);
}

QTime readTime(const QString &text)
{
    if (text.size() == 8 && text[2] == u':' && text[5] == u':') {
        const QTime time(digitsAt(text, 0, 2), digitsAt(text, 3, 2), digitsAt(text, 6, 2));
        if (time.isValid())
            return time;
    }
    return QTime::fromString(text, Qt::ISODateWithMs);
}

QVariant readColumn(const Statement &stmt, int column, const FieldDef &field)
{
    if (stmt.isNull(column))
        return {};
    switch (field.kind) {
    case FieldKind::Integer:
        if (stmt.holdsInteger(column))
            return QVariant(int(stmt.integer(column)));
        if (const auto value = tryTextToInt(stmt.text(column)))
            return QVariant(*value);
        return {};
    case FieldKind::Date: {
        const QDate date = readDate(stmt.text(column));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::Time: {
        const QTime time = readTime(stmt.text(column));
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case FieldKind::Text:
    case FieldKind::LongText:
        break;
    }
    return QVariant(stmt.text(column));
}

} // namespace

QString fieldText(const FieldDef &field, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (field.kind) {
    case FieldKind::Date:
        return dateToText(value.toDate(), platform::currentRegionalSettings());
    case FieldKind::Time:
        return timeToText(value.toTime(), platform::currentRegionalSettings());
    case FieldKind::Integer:
        return QString::number(value.toInt());
    case FieldKind::Text:
    case FieldKind::LongText:
        break;
    }
    return value.toString();
}

TableObject::TableObject(Connection &con, const TableDef &def, const QString &orderBy, QObject *parent)
    : QObject(parent)
    , m_con(con)
    , m_def(def)
    , m_orderBy(orderBy)
    , m_keyIndex(def.indexOf(def.keyField))
{
}

TableObject::~TableObject() = default;

void TableObject::setMaster(TableObject *master, const QString &masterField, const QString &detailField)
{
    m_master = master;
    m_masterField = masterField;
    m_detailField = detailField;
    connect(master, &TableObject::rowsReset, this, [this] {
        if (isActive())
            masterMoved();
    });
    connect(master, &TableObject::currentChanged, this, [this] {
        if (isActive() && masterKey() != m_followedKey)
            masterMoved();
    });
}

QVariant TableObject::masterKey() const
{
    if (!m_master || m_master->currentIndex() < 0)
        return {};
    return m_master->value(m_masterField);
}

void TableObject::masterMoved()
{
    // Following the master is a new query for this object: a pending row is dropped.
    dropPending();
    readRows();
    setCurrent(m_rows.isEmpty() ? -1 : 0, false);
    emit rowsReset();
    emit currentChanged(m_current);
}

QString TableObject::selectSql() const
{
    QStringList columns;
    for (const FieldDef &f : m_def.fields)
        columns << f.name;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QLatin1Char(',')), m_def.name);
    QStringList conditions;
    // The filter is a condition the program itself sets; values never go into it.
    if (!m_filter.trimmed().isEmpty())
        conditions << QStringLiteral("(%1)").arg(m_filter);
    if (m_master)
        conditions << QStringLiteral("%1 = ?1").arg(m_detailField);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    return sql;
}

void TableObject::readRows()
{
    ++m_readCount;
    m_rows.clear();
    if (m_master) {
        m_followedKey = masterKey();
        if (m_followedKey.isNull())
            return;
    }
    Statement stmt(m_con, selectSql());
    if (m_master)
        stmt.bind(1, m_followedKey);
    const int n = int(m_def.fields.size());
    while (stmt.step()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = readColumn(stmt, i, m_def.fields.at(i));
        m_rows.append(std::move(row));
    }
}

void TableObject::open()
{
    if (isActive())
        return;
    m_insert.reset();
    m_update.reset();
    m_delete.reset();
    readRows();
    m_modified = false;
    setState(State::Browse);
    setCurrent(m_rows.isEmpty() ? -1 : 0, false);
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::close()
{
    if (!isActive())
        return;
    dropPending();
    m_rows.clear();
    m_current = -1;
    m_bof = m_eof = true;
    setState(State::Inactive);
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::setFilterSQL(const QString &condition)
{
    if (condition == m_filter)
        return;
    const QString previous = m_filter;
    m_filter = condition;
    if (!isActive())
        return;
    dropPending();
    try {
        readRows();
    } catch (...) {
        m_filter = previous;
        readRows();
        setCurrent(m_rows.isEmpty() ? -1 : 0, false);
        emit rowsReset();
        emit currentChanged(m_current);
        throw;
    }
    setCurrent(m_rows.isEmpty() ? -1 : 0, false);
    emit rowsReset();
    emit currentChanged(m_current);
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

void TableObject::setCurrent(int index, bool notify)
{
    m_current = index;
    if (notify)
        emit currentChanged(m_current);
}

void TableObject::takeOverText()
{
    for (DataSource *source : std::as_const(m_sources))
        source->takeOverText();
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
    m_bof = true;
    m_eof = m_rows.isEmpty();
    if (!m_rows.isEmpty() && m_current != 0)
        setCurrent(0);
}

void TableObject::last()
{
    requireActive();
    settle();
    m_eof = true;
    m_bof = m_rows.isEmpty();
    if (!m_rows.isEmpty() && m_current != m_rows.size() - 1)
        setCurrent(int(m_rows.size() - 1));
}

void TableObject::next()
{
    requireActive();
    settle();
    m_bof = false;
    if (m_current + 1 < m_rows.size()) {
        m_eof = false;
        setCurrent(m_current + 1);
    } else {
        m_eof = true;
    }
}

void TableObject::prior()
{
    requireActive();
    settle();
    m_eof = false;
    if (m_current > 0) {
        m_bof = false;
        setCurrent(m_current - 1);
    } else {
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
    m_bof = index == 0;
    m_eof = false;
    if (index != m_current)
        setCurrent(index);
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
    Row row(m_def.fields.size());
    if (m_master) {
        const int detail = m_def.indexOf(m_detailField);
        row[detail] = masterKey();
    }
    m_original = Row();
    m_insertReturn = m_current;
    m_rows.append(std::move(row));
    m_modified = false;
    m_bof = m_eof = false;
    emit rowInserted(int(m_rows.size() - 1));
    setState(State::Insert);
    setCurrent(int(m_rows.size() - 1));
}

QVariant TableObject::convertForField(const FieldDef &field, const QVariant &value) const
{
    if (value.isNull())
        return {};
    switch (field.kind) {
    case FieldKind::Text:
        return cutToSize(value.toString(), field.size);
    case FieldKind::LongText:
        return value.toString();
    case FieldKind::Integer:
        if (value.metaType().id() == QMetaType::QString)
            break;
        return QVariant(value.toInt());
    case FieldKind::Date:
        if (value.metaType().id() == QMetaType::QString)
            break;
        return QVariant(value.toDate());
    case FieldKind::Time:
        if (value.metaType().id() == QMetaType::QString)
            break;
        return QVariant(value.toTime());
    }
    // Text given to a number, date or time field converts by the regional rules.
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    const RegionalSettings rs = platform::currentRegionalSettings();
    switch (field.kind) {
    case FieldKind::Integer:
        if (const auto number = tryTextToInt(text))
            return QVariant(*number);
        throw Error(QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, field.displayLabel()));
    case FieldKind::Date:
        return QVariant(textToDate(text, rs));
    case FieldKind::Time:
        return QVariant(textToTime(text, rs));
    default:
        return text;
    }
}

void TableObject::setValue(const QString &fieldName, const QVariant &value)
{
    requireEditing();
    const int column = m_def.indexOf(fieldName);
    if (column < 0)
        throw Error(QStringLiteral("Field '%1' not found").arg(fieldName));
    m_rows[m_current][column] = convertForField(m_def.fields.at(column), value);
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
    if (m_current < 0)
        return {};
    return m_rows.at(m_current).at(column);
}

QString TableObject::text(const QString &fieldName) const
{
    return fieldText(m_def.field(fieldName), value(fieldName));
}

QVariant TableObject::valueAt(int row, int fieldIndex) const
{
    return m_rows.at(row).at(fieldIndex);
}

QString TableObject::textAt(int row, int fieldIndex) const
{
    return fieldText(m_def.fields.at(fieldIndex), m_rows.at(row).at(fieldIndex));
}

void TableObject::post()
{
    requireEditing();
    takeOverText();
    const Row &row = m_rows.at(m_current);
    const int n = int(m_def.fields.size());
    if (m_state == State::Insert) {
        if (!m_insert) {
            QStringList columns, places;
            for (int i = 0; i < n; ++i) {
                columns << m_def.fields.at(i).name;
                places << QStringLiteral("?%1").arg(i + 1);
            }
            m_insert = std::make_unique<Statement>(m_con, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                              .arg(m_def.name, columns.join(QLatin1Char(',')), places.join(QLatin1Char(','))));
        }
        m_insert->reset();
        for (int i = 0; i < n; ++i)
            m_insert->bind(i + 1, row.at(i));
        m_insert->execute();
    } else {
        if (!m_update) {
            QStringList sets;
            for (int i = 0; i < n; ++i)
                sets << QStringLiteral("%1=?%2").arg(m_def.fields.at(i).name).arg(i + 1);
            m_update = std::make_unique<Statement>(m_con, QStringLiteral("UPDATE %1 SET %2 WHERE %3=?%4")
                                                              .arg(m_def.name, sets.join(QLatin1Char(',')), m_def.keyField).arg(n + 1));
        }
        m_update->reset();
        for (int i = 0; i < n; ++i)
            m_update->bind(i + 1, row.at(i));
        m_update->bind(n + 1, m_original.at(m_keyIndex));
        m_update->execute();
    }
    const bool inserted = m_state == State::Insert;
    m_original = Row();
    m_modified = false;
    setState(State::Browse);
    // A new row is a new current row for the details that follow it.
    if (inserted)
        emit currentChanged(m_current);
}

void TableObject::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        const int removed = m_current;
        m_rows.removeAt(removed);
        // The controls read the current row as soon as they hear of the change.
        setCurrent(m_insertReturn >= 0 && m_insertReturn < m_rows.size() ? m_insertReturn : int(m_rows.size()) - 1, false);
        m_bof = m_eof = m_rows.isEmpty();
        emit rowRemoved(removed);
        m_modified = false;
        setState(State::Browse);
        emit currentChanged(m_current);
        return;
    }
    m_rows[m_current] = m_original;
    m_original = Row();
    m_modified = false;
    emit rowUpdated(m_current);
    setState(State::Browse);
    emit currentChanged(m_current);
}

void TableObject::dropPending()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        m_rows.removeAt(m_current);
        m_current = qMin(m_insertReturn, int(m_rows.size()) - 1);
    } else {
        m_rows[m_current] = m_original;
    }
    m_original = Row();
    m_modified = false;
    setState(State::Browse);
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
    const QVariant key = m_state == State::Edit ? m_original.at(m_keyIndex) : m_rows.at(m_current).at(m_keyIndex);
    if (!m_delete)
        m_delete = std::make_unique<Statement>(m_con, QStringLiteral("DELETE FROM %1 WHERE %2=?1").arg(m_def.name, m_def.keyField));
    m_delete->reset();
    m_delete->bind(1, key);
    m_delete->execute();
    const int removed = m_current;
    m_rows.removeAt(removed);
    setCurrent(qMin(removed, int(m_rows.size()) - 1), false);
    m_bof = m_eof = m_rows.isEmpty();
    m_original = Row();
    m_modified = false;
    setState(State::Browse);
    emit rowRemoved(removed);
    emit currentChanged(m_current);
}

void TableObject::refresh()
{
    requireActive();
    settle();
    const QVariant key = m_current >= 0 ? m_rows.at(m_current).at(m_keyIndex) : QVariant();
    const int index = m_current;
    readRows();
    int current = -1;
    if (!m_rows.isEmpty()) {
        current = qBound(0, index, int(m_rows.size()) - 1);
        if (!key.isNull()) {
            for (int i = 0; i < m_rows.size(); ++i) {
                if (m_rows.at(i).at(m_keyIndex) == key) {
                    current = i;
                    break;
                }
            }
        }
    }
    m_bof = m_eof = m_rows.isEmpty();
    setCurrent(current, false);
    emit rowsReset();
    emit currentChanged(m_current);
}

void TableObject::addDataSource(DataSource *source)
{
    if (!m_sources.contains(source))
        m_sources.append(source);
}

void TableObject::removeDataSource(DataSource *source)
{
    m_sources.removeAll(source);
}

} // namespace core
