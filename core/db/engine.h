// What a database engine gives the connection and its statements: the local SQLite file or a PostgreSQL server.
#pragma once

#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

namespace core::schema {
struct TableDef;
} // namespace core::schema

namespace core::db {

// The SQL each engine understands where the two differ: placeholders, the
// stable address of a row, types and transactions.
enum class Dialect { SQLite, PostgreSQL };

// How a connection opens its database: for reading and writing, for commands
// that only read (a read-only file can still be listed), or, for a file, as a
// new one that does not exist yet.
enum class Access { ReadWrite, ReadOnly, Create };

// Whether opening a file walks its pages for damage: always, or only where
// the walk is brief (a small file) when the full check is to follow beside
// the program, which finds all the walk finds: a large file opens without a
// wait of seconds.
enum class PageWalk { Whole, Brief };

// One prepared statement of an engine. Positions are 1-based, columns 0-based.
class EngineStatement {
public:
    virtual ~EngineStatement() = default;

    virtual void bindNull(int position) = 0;
    virtual void bindInteger(int position, qint64 value) = 0;
    virtual void bindReal(int position, double value) = 0;
    // The text is the caller's until the next bind of the position or reset().
    virtual void bindText(int position, QStringView text) = 0;
    // The position of a ":name" parameter; 0 when the statement has none of that name.
    virtual int parameterIndex(const QString &name) const = 0;
    // Back to before the first step, with no value bound.
    virtual void reset() = 0;
    // Back to before the first step, the values bound kept for the next run.
    virtual void rewind() = 0;
    // Whether the caller reads lastInsertRowid() of the rows it inserts; when
    // it does not, an engine may leave the rows' numbers to the database.
    virtual void setRowidsAsked(bool) {}

    // Whether the next step is a write outside any transaction, which is
    // announced to the connection before it runs.
    virtual bool writesOnItsOwn() const = 0;
    // Steps once; true while a row is available. Throws core::common::Error naming the cause.
    virtual bool step() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual bool holdsInteger(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual bool holdsReal(int column) const = 0;   // stored as a floating-point number
    virtual double real(int column) const = 0;
    // Valid until the next step; empty for NULL.
    virtual QByteArrayView utf8(int column) const = 0;
    virtual int changes() const = 0;
    virtual qint64 lastInsertRowid() const = 0;
};

// An open database of one engine.
class Engine {
public:
    virtual ~Engine() = default;

    virtual Dialect dialect() const = 0;
    virtual std::unique_ptr<EngineStatement> prepare(const QString &sql) = 0;
    // The insert of a row at the end of the table (its fields as parameters
    // 1..n, as insertSql gives them). Inside a transaction an engine may hold
    // the rows back and write them together before its next other statement
    // or at the commit, where a failure of theirs is then reported; each row's
    // rowid is known at its step all the same.
    virtual std::unique_ptr<EngineStatement> prepareAppend(const schema::TableDef &table) = 0;
    // Runs statements separated by ';' that take no values.
    virtual void executeScript(const QString &sql) = 0;

    virtual void begin() = 0;
    // A commit that fails leaves the transaction open: the caller rolls back.
    virtual void commit() = 0;
    // Ends an open transaction, dropping its writes; does nothing without one.
    virtual void rollback() = 0;
    // A transaction is open and its writes can still be committed.
    virtual bool inTransaction() const = 0;
    // Inside a transaction: holds the database's one write lock until the
    // transaction ends, so that what the transaction reads before it writes
    // stays true for its writes. Another connection asking for it waits (up
    // to the lock timeout).
    virtual void lockWriters() = 0;

    // The declared types of a table's columns by their lower-case names;
    // empty when the database has no such table.
    virtual QMap<QString, QString> columnsOf(const QString &table) = 0;
    // How long a statement waits for another program's lock before it fails.
    virtual void setLockTimeout(int milliseconds) = 0;

    // What only a database file has. A consistent copy of the open database
    // into target, a new file, even while other connections read it; a server
    // refuses with the reason. Throws core::common::Error naming the cause.
    virtual void copyInto(const QString &target) = 0;
    // The problems a check of the pages (quick) or of every index against its
    // table (full) finds, at most five; a server keeps its own data whole and
    // finds none.
    virtual QStringList integrityProblems(bool full) = 0;

    // Other programs' changes, so that a window can follow them. From now on
    // this connection notices them: a server's notifications are listened
    // for; a file keeps a change counter of its own and needs nothing started.
    virtual void watchOtherPrograms() = 0;
    // Whether another program changed the database since the last ask (or
    // since the watch began); never waits, and inside a transaction says no
    // and keeps what it would have said for later. Throws core::common::Error naming the cause.
    virtual bool changedByOthers() = 0;
};

} // namespace core::db
