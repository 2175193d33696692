// The database connection: the local SQLite file or a PostgreSQL server's database, checked against the schema.
#pragma once

#include "core/db/engine.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace core::schema {
struct TableDef;
} // namespace core::schema

namespace core::db {

class Statement;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The path of the database file, or a server's address
    // ("postgresql://..."); used by open().
    void setDatabase(const QString &location) { m_path = location; }
    const QString &database() const { return m_path; }

    // Opens an existing, undamaged SQLite file, or connects to the server's
    // database, writable unless access says ReadOnly (a missing file is
    // never created; a damaged one is never written into). Throws
    // core::common::Error naming the cause. walk: how much of a file's
    // pages the opening checks (a server's database is not walked).
    void open(Access access = Access::ReadWrite, PageWalk walk = PageWalk::Whole);
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    bool isReadOnly() const { return m_access == Access::ReadOnly; }
    // The SQL the open database understands; the file's when none is open.
    Dialect dialect() const { return m_engine ? m_engine->dialect() : Dialect::SQLite; }
    // A server's database, which has no file: no backups, no check of a file.
    bool isServer() const { return dialect() == Dialect::PostgreSQL; }

    // Runs before a write that is not inside a transaction, and before a
    // transaction begins: where writes wait for the check of the file, are
    // refused after it found damage, and where the day's backup is made. What
    // it throws ends the write before anything is written.
    void setBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }
    void beforeWrite() const;

    // Checks that the table and its fields are in the file and read back as
    // their kinds. Throws core::common::Error naming the cause.
    void checkTable(const schema::TableDef &table);

    // The problems SQLite's integrity_check (full) or quick_check finds, at
    // most five; empty when the file is whole. A server keeps its own data
    // whole: there is nothing to check, and nothing is found.
    enum class Depth { Quick, Full };
    QStringList integrityProblems(Depth depth);

    // How long a write or read waits for another program's lock on the file
    // (a backup or a virus scanner reading it) before it fails.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }

    // Runs statements separated by ';' that take no values (fixed SQL of the
    // program's own); a write among them is announced as any write.
    void executeScript(const QString &sql);

    // Groups the writes that follow into one transaction until commit().
    void beginTransaction();
    // A commit that fails leaves the transaction open: the caller rolls back.
    void commit();
    // Ends an open transaction, dropping its writes; does nothing without one.
    void rollback();
    // A transaction is open and what it wrote can still be committed.
    bool inTransaction() const;
    // Inside a transaction: no other program writes through its own
    // transaction's lockWriters() until this transaction ends (Engine::lockWriters).
    void lockWriters();

    // A consistent copy of the open file into target, a new file (see Engine::copyInto).
    void copyInto(const QString &target);
    Engine &engine() const;

private:
    QString m_path;
    QString m_openPath;   // the file the engine belongs to, whatever setDatabase() did since
    std::unique_ptr<Engine> m_engine;
    int m_busyTimeout = 5000;
    Access m_access = Access::ReadWrite;
    std::function<void()> m_beforeWrite;
};

// A prepared statement with bound values. Every value goes in through bind().
class Statement {
public:
    Statement(const Connection &con, const QString &sql);
    // The insert of a row at the end of the table, its fields as parameters
    // 1..n. Inside a transaction a server may write the row later, with the
    // rows after it, and report its failure at the next other statement or at
    // the commit; its rowid is known at once all the same.
    Statement(const Connection &con, const schema::TableDef &table);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds by 1-based position; a null QVariant binds NULL. QDate and QTime
    // are bound in their stored text form.
    void bind(int position, const QVariant &value);
    void bind(const QString &name, const QVariant &value);   // ":name"
    // The same for a value known to be of that type, without a QVariant: what
    // the import binds for each of its lines.
    void bindNull(int position);
    void bindInteger(int position, qint64 value);
    void bindText(int position, QStringView text);
    void bindDate(int position, const QDate &date);   // an invalid date binds NULL
    void bindTime(int position, const QTime &time);   // an invalid time binds NULL
    void reset();
    // The same keeping the values bound: a run of rows binds only what changes from row to row.
    void rewind();
    // Whether lastInsertRowid() is read after the inserts that follow (it is, unless said otherwise).
    void setRowidsAsked(bool asked);

    // Steps once; true while a row is available. Throws core::common::Error on failure.
    bool step();
    // Runs to completion.
    void execute();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    bool holdsInteger(int column) const;   // stored as an integer, not as text
    qint64 integer(int column) const;
    QString text(int column) const;
    // The column exactly as the file holds it (null, an integer, a real
    // number or text), so that binding it again compares equal to it.
    QVariant stored(int column) const;
    // The column's text as the file holds it, valid until the next step; empty for NULL.
    QByteArrayView utf8(int column) const;
    // Rows changed by the last write of the connection; the rowid of its last insert.
    int changes() const;
    qint64 lastInsertRowid() const;

private:
    const Connection &m_con;
    std::unique_ptr<EngineStatement> m_stmt;
};

} // namespace core::db
