// A table object: the rows of one table under a filter, with a current row and an edit state.
#pragma once

#include "core/common/regional_settings_source.h"
#include "core/data/master_detail_link.h"
#include "core/data/row_store.h"
#include "core/schema/schema.h"
#include "core/db/table_sql.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace core::db {
class Connection;
class Statement;
} // namespace core::db

namespace core::data {

// What the other parts of the program rely on:
// - open reads the rows that meet the filter, in the object's order; the first row is current;
// - edit/append/post/cancel/remove work on the current row; every post and
//   delete reaches the file at once;
// - a move, append or refresh first settles a pending row: text still being
//   typed in a bound control is taken over, then a changed row is posted and
//   an unchanged one dropped;
// - a filter change and close drop a pending row;
// - a change or deletion addresses the one row whose key column equals the
//   current row's (a row without a key: that very row); it fails, and the
//   rows are read again, when the file no longer holds that row as it was
//   read (another program changed or deleted it): nothing is overwritten;
// - an operation that fails leaves the object as it was, or as the file now
//   holds it; the object tells its listeners only once it is consistent again
//   (state, rows and current row agree), so a listener may call back;
// - after appendUnheld (the import's append-only writes) it holds none of the
//   rows: they are read from the file, with the master's current key and the
//   filter, when they are next asked for (a count, a value, a move, an edit),
//   and the last of them is then current. Until then the rows cost no memory;
// - a detail that follows its master on demand reads its rows for the
//   master's new current row only when they are next asked for, the first of
//   them then current: moving through the master's rows costs no read of
//   theirs, and a failure of that read is met by the one who asks.
class TableObject : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // settings: what values are shown and converted with; it must outlive the
    // object. orderBy: a column of the table, or empty for the database's own order.
    TableObject(db::Connection &con, const schema::TableDef &def, const common::RegionalSettingsSource &settings, const QString &orderBy = {},
                QObject *parent = nullptr);
    ~TableObject() override;

    const schema::TableDef &definition() const { return m_def; }
    const QList<schema::FieldDef> &fields() const { return m_def.fields; }
    const schema::FieldDef &field(const QString &name) const { return m_def.field(name); }
    int fieldIndex(const QString &name) const { return m_def.indexOf(name); }
    // The index of a field the caller cannot do without; throws core::common::Error when absent.
    int requiredFieldIndex(const QString &name) const { return int(&m_def.field(name) - m_def.fields.constData()); }
    // The regional settings the object shows and converts values with.
    const platform::RegionalSettings &regionalSettings() const { return m_settings(); }

    // Detail link: this object holds exactly the rows whose detailField equals
    // masterField of the master's current row, and a new row takes that value.
    void setMaster(TableObject *master, const QString &masterField, const QString &detailField);
    // Whether this detail reads its rows when its master's current row
    // changes (the default) or when they are next asked for.
    void setFollowOnDemand(bool onDemand) { m_followOnDemand = onDemand; }
    bool followsOnDemand() const { return m_followOnDemand; }

    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }

    // An SQL condition on the table's columns; empty means all rows. The
    // first row of the new result becomes current.
    void setFilterSQL(const QString &condition);
    // The same with the values the condition compares with, bound as its
    // parameters ?1..?n. keepCurrent: the current row stays current when the
    // new result holds it (by its key), else the first row becomes current.
    void setFilterSQL(const QString &condition, const QList<QVariant> &values, bool keepCurrent);
    const QString &filterSQL() const { return m_filter; }
    const QList<QVariant> &filterValues() const { return m_filterValues; }

    // Rows and the current row.
    int recordCount() const { return int(held().size()); }
    bool isEmpty() const { return held().isEmpty(); }
    int currentIndex() const   // -1: no row
    {
        held();
        return m_current;
    }
    bool bof() const
    {
        held();
        return m_bof;
    }
    bool eof() const
    {
        held();
        return m_eof;
    }

    void first();
    void last();
    void next();
    void prior();
    void moveTo(int index);
    // Moves to the first row whose field equals value; false (and no move) when none does.
    bool locate(const QString &field, const QVariant &value);

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool modified() const { return m_modified; }

    void edit();
    void append();
    void post();
    // Appends a row and posts it in one step, as append, a setValue for each
    // value and post would: values holds the fields in the table's order (a
    // null or missing one leaves its field empty; a detail's link field left
    // empty takes the master's value). Listeners hear rowInserted and
    // currentChanged once the row is stored; a row that cannot be stored
    // leaves the object as it was.
    void appendRecord(const QList<QVariant> &values);
    // Appends count rows, each as appendRecord would append rowAt(i), written
    // through the same statement one after the other, but holds none of them:
    // the rows held before are dropped at once and the rows are read again
    // when next asked for. A row that cannot be stored passes its failure on;
    // the rows written before it stay written. Listeners hear rowsReset once,
    // at the end or at the failure. Not for an object that others follow.
    void appendUnheld(int count, const std::function<const QList<QVariant> &(int)> &rowAt);

    // A row of the typed appendUnheld, bound as its values are set: a value
    // of the type its field holds goes to the statement as it is, any other
    // through the field's conversion, as appendRecord's would. A field left
    // unset or set to null stays empty; a detail's link field takes the
    // master's value.
    class UnheldRow {
    public:
        void setInteger(int field, int value);
        void setText(int field, QStringView text);   // a null string is a null value
        void setDate(int field, const QDate &date);     // an invalid date is a null value
        void setTime(int field, const QTime &time);     // an invalid time is a null value
        void setValue(int field, const QVariant &value);

    private:
        friend class TableObject;
        UnheldRow(const schema::TableDef &def, const platform::RegionalSettings &rs, int linkColumn, const QVariant &link);
        // The statement is fresh, with no value bound.
        void start(db::Statement &insert);
        // Before each row's values are set.
        void next();
        // Binds the fields that were not set, where the statement holds
        // another value from the row before.
        void finish();
        bool ofKind(int field, schema::FieldKind kind) const;
        // Binds a value of the type the kind of field holds as it is; in any other field it is converted.
        template <typename T>
        void bindAs(int field, schema::FieldKind kind, const T &value, void (db::Statement::*bind)(int, const T &));

        const schema::TableDef &m_def;
        const platform::RegionalSettings &m_rs;
        const int m_linkColumn;
        const QVariant m_link;
        db::Statement *m_insert = nullptr;
        QVector<bool> m_bound;   // the fields given a value in this row
        // What the statement holds in each field, kept from row to row.
        enum class Held : char { Null, Link, Set };
        QVector<Held> m_held;
    };
    // The same, each row's values set by fill(i, row): without a QVariant
    // for each value, the form the import appends its lines in.
    void appendUnheld(int count, const std::function<void(int, UnheldRow &)> &fill);
    void cancel();
    void remove();
    void refresh();
    // The same after another program changed the table: the details of a row
    // that stays current keep what they hold (a log's lines, read once, are
    // not read again for a change of its header elsewhere).
    void refreshRows();
    // Reads the rows again after the file changed under the object (a
    // transaction was rolled back); a pending row is dropped. When the read
    // fails the object holds no rows until it is read again, so it never shows
    // a row the file may not hold; the failure passes on.
    void reread();
    // Settles a pending row as a move does (takes over typed text, posts a
    // changed row, drops an unchanged one).
    void settle();

    // Values of the current row. A null QVariant is an empty field.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // The field's text as shown: dates in the regional short date format,
    // times in the long time format, integers in decimal, empty for null.
    QString text(const QString &field) const;
    // Sets a field of the current row in edit or insert state (automatic edit
    // does not apply here: call edit() first). Text is cut to the field's size.
    void setValue(const QString &field, const QVariant &value);
    // Converts the text by the field's kind (regional rules); empty text sets null.
    // Throws the converter's message.
    void setText(const QString &field, const QString &text);

    // Values of any loaded row, for lists; does not move.
    QVariant valueAt(int row, int fieldIndex) const;
    QString textAt(int row, int fieldIndex) const;

    // Hooks run before a post and before a pending row is settled, so that
    // text still being typed in a bound control reaches the row; a hook may
    // throw the converter's message. owner names the hook for its removal.
    void addTakeOverHook(const void *owner, std::function<void()> hook);
    void removeTakeOverHook(const void *owner);

    // How often the rows were read from the file (open, requery, refresh, detail follow-up).
    int readCount() const { return m_readCount; }

signals:
    void rowsReset();               // the row set was read or emptied anew
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowUpdated(int row);       // values of that row changed
    void currentChanged(int row);   // the current row moved (or was re-established)
    void stateChanged();
    void fieldChanged(const QString &field);   // a field of the current row was set

private:
    friend class MasterDetailLink;
    using Row = RowStore::Row;
    using DetailReads = MasterDetailLink::Reads;

    RowStore fetchRows(const QString &filter, const QList<QVariant> &values, const QVariant &masterKey);
    // The rows, read first when appendUnheld left them unread.
    const RowStore &held() const;
    void readUnheld();
    void takeOverText();
    void refreshReading(bool allDetails);
    void requireActive() const;
    void requireEditing() const;
    void moveCurrent(int index);
    void setState(State state);
    void discardPendingRow();
    // What the details will hold for the row index of rows (-1: no row), or
    // for a row not yet among the rows.
    DetailReads readDetailsAt(const RowStore &rows, int index, bool force);
    DetailReads readDetailsFor(const Row &row, bool force);
    void applyDetails(DetailReads &reads);
    // For the link: takes the rows read for the master's new current row
    // (dropping a pending row) and gives back the rows held before; then
    // tells the listeners.
    RowStore takeFollowedRows(RowStore rows);
    // The same for the master's new current row when this detail follows on
    // demand: it holds no rows until they are asked for.
    RowStore takeFollowedLater();
    void announceFollowedRows(State before);
    void replaceRows(RowStore rows, int current, DetailReads &details);
    int rowMatching(const RowStore &rows, const Row &row, int fallback) const;
    QVariant masterKey() const;
    // The insert statement, reset for a new row.
    db::Statement &insertStatement();
    void insertRow(Row &row);
    enum class Stored { AsRead, Changed, Gone };
    Stored readStored(const Row &read, Row &stored);
    enum class Write { Update, Delete };
    void writeUnlessChangedElsewhere(db::Statement &write, const Row &read, Write kind);
    db::Statement &addressedStatement(std::unique_ptr<db::Statement> &byKey, std::unique_ptr<db::Statement> &byRowid,
                                  QString (*sql)(const schema::TableDef &, db::RowAddress, db::Dialect), const QVariant &key);

    db::Connection &m_con;
    schema::TableDef m_def;
    const common::RegionalSettingsSource &m_settings;
    QString m_orderBy;
    QString m_filter;
    QList<QVariant> m_filterValues;
    RowStore m_rows;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    bool m_modified = false;
    Row m_original;             // the row before edit, to cancel and to address the update
    int m_insertReturn = -1;    // the current row before an append, shown again when it is cancelled
    int m_keyIndex = -1;
    int m_readCount = 0;
    bool m_unread = false;      // rows were written unheld or followed on demand: m_rows holds none until they are read
    bool m_unreadFromStart = false;   // once read, the first row is current (else the last)
    bool m_followOnDemand = false;
    struct TakeOverHook {
        const void *owner;
        std::function<void()> run;
    };
    QList<TakeOverHook> m_takeOverHooks;

    // The link to the details that follow this object's current row, made
    // when the first one attaches; the link of the master this object follows.
    std::unique_ptr<MasterDetailLink> m_details;
    MasterDetailLink *m_following = nullptr;

    std::unique_ptr<db::Statement> m_insert;
    std::unique_ptr<db::Statement> m_update;
    std::unique_ptr<db::Statement> m_updateKeyless;
    std::unique_ptr<db::Statement> m_delete;
    std::unique_ptr<db::Statement> m_deleteKeyless;
};

} // namespace core::data
