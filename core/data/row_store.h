// The rows a table object holds: column by column in the form of each field's kind, and each row's rowid.
#pragma once

#include "core/schema/field_def.h"
#include "core/data/number_column.h"
#include "core/data/text_column.h"

#include <QList>
#include <QVariant>
#include <QVector>

#include <variant>
#include <vector>

namespace core::db {
class Statement;
} // namespace core::db

namespace core::data {

// Integers are held in 32 bits, dates as their Julian day, times as
// milliseconds since midnight and text as UTF-8: a line of a log costs about
// a quarter of what a QVariant for each of its fields would. Values go in
// and come out as the QVariants the table object hands around: a null one
// for an empty field, else an int, QDate, QTime or QString by the field's
// kind, and the rowid as a qint64.
class RowStore {
public:
    // The values of the fields in their order, then the rowid (null until stored).
    using Row = QVector<QVariant>;

    RowStore() = default;
    explicit RowStore(const QList<schema::FieldDef> &fields);

    int size() const { return int(m_rowids.size()); }
    bool isEmpty() const { return m_rowids.size() == 0; }
    // The rowid's column follows the fields'.
    int rowidColumn() const { return int(m_columns.size()); }

    QVariant value(int row, int column) const;
    Row row(int row) const;

    void append(const Row &values);
    // The statement's current result row: the fields in order, then the rowid.
    void appendFromStatement(const db::Statement &stmt);
    void setRow(int row, const Row &values);
    void setValue(int row, int column, const QVariant &value);
    void removeAt(int row);
    void clear();

private:
    // Integers and times (milliseconds since midnight) in 32 bits, dates
    // (their Julian day) in 64, as QDate holds them.
    using Column = std::variant<NumberColumn<qint32>, NumberColumn<qint64>, TextColumn>;

    void appendColumns(const db::Statement &stmt);
    // Takes back what a failed append left in some columns.
    void dropPartialRow();

    QList<schema::FieldKind> m_kinds;
    std::vector<Column> m_columns;
    NumberColumn<qint64> m_rowids;
};

// Frees the rows; after a store of many rows (a long log's lines) the freed
// memory goes back to the system, so that the program's size follows the log
// it holds now.
void releaseRows(RowStore rows);

} // namespace core::data
