// Rows held column by column, typed by field kind, converted to and from QVariants at the edges.
#include "core/data/row_store.h"

#include "core/common/conversions.h"
#include "core/db/connection.h"
#include "core/db/stored_value.h"
#include "platform/freed_memory.h"

#include <QDate>
#include <QTime>

#include <optional>

namespace core::data {

namespace {

using Int32Column = NumberColumn<qint32>;
using Int64Column = NumberColumn<qint64>;

// One path serves both appending and overwriting: with append set, row is ignored and the value or
// an empty mark goes at the end; otherwise row is overwritten. An empty optional means an empty
// field in either case.
template <typename T>
void putNumber(NumberColumn<T> &column, qsizetype row, bool append, const std::optional<T> &value)
{
    if (append) {
        if (value)
            column.append(*value);
        else
            column.appendNull();
    } else if (value) {
        column.set(row, *value);
    } else {
        column.setNull(row);
    }
}

// A null QVariant is an empty field. Anything else goes through toInt, which gives 0 for text that
// is no number, so "abc" is held as 0, not as empty.
std::optional<qint32> heldInteger(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<qint32>(value.toInt());
}

// An invalid date counts as empty. A valid one is held as its Julian day: 2000-01-01 becomes
// 2451545.
std::optional<qint64> heldDate(const QDate &date)
{
    return date.isValid() ? std::optional<qint64>(date.toJulianDay()) : std::nullopt;
}

// A valid time is held as milliseconds since midnight: 01:00:00.500 becomes 3600500. The largest
// value, 86399999, fits in 32 bits.
std::optional<qint32> heldTime(const QTime &time)
{
    return time.isValid() ? std::optional<qint32>(time.msecsSinceStartOfDay()) : std::nullopt;
}

} // namespace

// Builds one column per field, in field order, and records its kind at the same index in m_kinds.
// value and setValue use that kind to pick the variant's alternative. The rowid gets no entry
// here; m_rowids holds it.
RowStore::RowStore(const QList<schema::FieldDef> &fields)
{
    m_columns.reserve(fields.size());
    for (const schema::FieldDef &field : fields) {
        m_kinds.append(field.kind);
        switch (field.kind) {
        case schema::FieldKind::Integer:
        case schema::FieldKind::Time:
            m_columns.emplace_back(Int32Column());
            break;
        case schema::FieldKind::Date:
            m_columns.emplace_back(Int64Column());
            break;
        case schema::FieldKind::Text:
        case schema::FieldKind::LongText:
            m_columns.emplace_back(TextColumn());
            break;
        }
    }
}

// A column one past the last field reads the rowid. Text kinds break out of the switch and reach
// the text read below it.
QVariant RowStore::value(int row, int column) const
{
    if (column == rowidColumn())
        return m_rowids.isNull(row) ? QVariant() : QVariant(m_rowids.at(row));
    const Column &held = m_columns.at(std::size_t(column));
    switch (m_kinds.at(column)) {
    case schema::FieldKind::Integer: {
        const auto &numbers = std::get<Int32Column>(held);
        return numbers.isNull(row) ? QVariant() : QVariant(int(numbers.at(row)));
    }
    case schema::FieldKind::Time: {
        const auto &numbers = std::get<Int32Column>(held);
        return numbers.isNull(row) ? QVariant() : QVariant(QTime::fromMSecsSinceStartOfDay(numbers.at(row)));
    }
    case schema::FieldKind::Date: {
        const auto &numbers = std::get<Int64Column>(held);
        return numbers.isNull(row) ? QVariant() : QVariant(QDate::fromJulianDay(numbers.at(row)));
    }
    case schema::FieldKind::Text:
    case schema::FieldKind::LongText:
        break;
    }
    const auto &text = std::get<TextColumn>(held);
    return text.isNull(row) ? QVariant() : QVariant(text.at(row));
}

// Gives one slot per field plus the rowid: three fields give four values, with the rowid at index
// 3.
RowStore::Row RowStore::row(int row) const
{
    Row values(rowidColumn() + 1);
    for (int column = 0; column <= rowidColumn(); ++column)
        values[column] = value(row, column);
    return values;
}

// Values missing at the end go in as empty. Columns grow one at a time, with the rowid last, so a
// throw midway leaves some columns a row longer than m_rowids. dropPartialRow trims them before
// the rethrow.
void RowStore::append(const Row &values)
{
    try {
        for (int column = 0; column <= rowidColumn(); ++column)
            setValue(-1, column, column < values.size() ? values.at(column) : QVariant());
    } catch (...) {
        dropPartialRow();
        throw;
    }
}

void RowStore::appendFromStatement(const db::Statement &stmt)
{
    try {
        appendColumns(stmt);
    } catch (...) {
        dropPartialRow();
        throw;
    }
}

// The rowid goes in last: until then, the row is not among the rows.
void RowStore::appendColumns(const db::Statement &stmt)
{
    // count is the number of fields, so the statement's column at count is the rowid.
    const int count = rowidColumn();
    for (int column = 0; column < count; ++column) {
        Column &held = m_columns[std::size_t(column)];
        const bool empty = stmt.isNull(column);
        switch (m_kinds.at(column)) {
        case schema::FieldKind::Integer: {
            std::optional<qint32> number;
            // A column stored as an integer is taken as it is; other text is parsed, and text that
            // is no number becomes an empty field.
            if (!empty)
                number = stmt.holdsInteger(column) ? std::optional<qint32>(qint32(stmt.integer(column)))
                                                   : common::tryTextToInt(stmt.text(column));
            putNumber(std::get<Int32Column>(held), -1, true, number);
            break;
        }
        case schema::FieldKind::Time:
            putNumber(std::get<Int32Column>(held), -1, true, empty ? std::nullopt : heldTime(db::readStoredTime(stmt, column)));
            break;
        case schema::FieldKind::Date:
            putNumber(std::get<Int64Column>(held), -1, true, empty ? std::nullopt : heldDate(db::readStoredDate(stmt, column)));
            break;
        case schema::FieldKind::Text:
        case schema::FieldKind::LongText:
            // Text goes in as the statement's UTF-8 bytes, without a QString in between.
            if (empty)
                std::get<TextColumn>(held).appendNull();
            else
                std::get<TextColumn>(held).append(stmt.utf8(column));
            break;
        }
    }
    // Appending the rowid completes the row, since size() counts rowids.
    m_rowids.append(stmt.integer(count));
}

// Overwrites every field and the rowid; fields missing from values become empty.
void RowStore::setRow(int row, const Row &values)
{
    for (int column = 0; column <= rowidColumn(); ++column)
        setValue(row, column, column < values.size() ? values.at(column) : QVariant());
}

// Row -1 appends the value to its column.
void RowStore::setValue(int row, int column, const QVariant &value)
{
    // Any negative row appends rather than overwrites.
    const bool append = row < 0;
    if (column == rowidColumn()) {
        putNumber(m_rowids, row, append, value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong()));
        return;
    }
    Column &held = m_columns[std::size_t(column)];
    switch (m_kinds.at(column)) {
    case schema::FieldKind::Integer:
        putNumber(std::get<Int32Column>(held), row, append, heldInteger(value));
        return;
    case schema::FieldKind::Time:
        putNumber(std::get<Int32Column>(held), row, append, value.isNull() ? std::nullopt : heldTime(value.toTime()));
        return;
    case schema::FieldKind::Date:
        putNumber(std::get<Int64Column>(held), row, append, value.isNull() ? std::nullopt : heldDate(value.toDate()));
        return;
    case schema::FieldKind::Text:
    case schema::FieldKind::LongText:
        break;
    }
    auto &text = std::get<TextColumn>(held);
    if (value.isNull()) {
        if (append)
            text.appendNull();
        else
            text.setNull(row);
        return;
    }
    // A QString is taken from the variant as it is; any other type goes through toString, so 42 is
    // held as "42".
    const QString string = value.metaType().id() == QMetaType::QString ? *static_cast<const QString *>(value.constData())
                                                                          : value.toString();
    if (append)
        text.append(QStringView(string));
    else
        text.set(row, string);
}

// m_rowids counts only complete rows, because the rowid goes in last. A column one longer has its
// extra entry at index rows removed. With 5 rows and a failure at the third field, fields 0 and 1
// hold 6 entries and drop index 5; the others stay at 5.
void RowStore::dropPartialRow()
{
    const qsizetype rows = m_rowids.size();
    for (Column &column : m_columns)
        std::visit([rows](auto &held) {
            if (held.size() > rows)
                held.removeAt(rows);
        }, column);
}

void RowStore::removeAt(int row)
{
    for (Column &column : m_columns)
        std::visit([row](auto &held) { held.removeAt(row); }, column);
    m_rowids.removeAt(row);
}

// Takes the store by value, so the caller's rows end up here. Assigning an empty store frees the
// columns before memory is handed back, and that hand-back happens only for 10000 rows or more.
void releaseRows(RowStore rows)
{
    constexpr int kManyRows = 10000;
    // Read before freeing: afterwards the size is 0.
    const bool many = rows.size() >= kManyRows;
    rows = RowStore();
    if (many)
        platform::returnFreedMemory();
}

void RowStore::clear()
{
    // Empties every column but keeps the kinds, so the store still fits its fields.
    for (Column &column : m_columns)
        std::visit([](auto &held) { held.clear(); }, column);
    m_rowids.clear();
}

} // namespace core::data
