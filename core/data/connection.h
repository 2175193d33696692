// The database connection: one SQLite file, opened only when it exists, checked against the schema.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

class Statement;
struct TableDef;

// How a connection opens its file: for reading and writing, or for commands
// that only read (a read-only file can still be listed).
enum class Access { ReadWrite, ReadOnly };

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The path of the database file; used by open().
    void setDatabase(const QString &path) { m_path = path; }
    const QString &database() const { return m_path; }

    // Opens an existing, undamaged SQLite file, writable unless access says
    // ReadOnly (a missing file is never created; a damaged one is never
    // written into). Throws core::Error naming the cause.
    void open(Access access = Access::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_access == Access::ReadOnly; }

    // Runs before a write that is not inside a transaction, and before a
    // transaction begins: where writes wait for the check of the file, are
    // refused after it found damage, and where the day's backup is made. What
    // it throws ends the write before anything is written.
    void setBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }
    void beforeWrite() const;

    // Checks that the table and its fields are in the file and read back as
    // their kinds. Throws core::Error naming the cause.
    void checkTable(const TableDef &table);

    // The problems SQLite's integrity_check (full) or quick_check finds, at
    // most five; empty when the file is whole.
    enum class Depth { Quick, Full };
    QStringList integrityProblems(Depth depth);

    // How long a write or read waits for another program's lock on the file
    // (a backup or a virus scanner reading it) before it fails.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return m_busyTimeout; }

    // Groups the writes that follow into one transaction until commit(). It
    // takes the write lock at once, so that it never has to wait for it in
    // the middle (where SQLite may refuse to wait).
    void beginTransaction();
    // A commit that fails leaves the transaction open: the caller rolls back.
    void commit();
    // Ends an open transaction, dropping its writes; does nothing without one.
    void rollback();
    bool inTransaction() const;

    sqlite3 *handle() const { return m_db; }

private:
    void checkIntegrity();

    QString m_path;
    QString m_openPath;   // the file the handle belongs to, whatever setDatabase() did since
    sqlite3 *m_db = nullptr;
    int m_busyTimeout = 5000;
    Access m_access = Access::ReadWrite;
    std::function<void()> m_beforeWrite;
};

// A prepared statement with bound values. Every value goes in through bind().
class Statement {
public:
    Statement(const Connection &con, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Binds by 1-based position; a null QVariant binds NULL. QDate and QTime
    // are bound in their stored text form.
    void bind(int position, const QVariant &value);
    void bind(const QString &name, const QVariant &value);   // ":name"
    void reset();

    // Steps once; true while a row is available. Throws core::Error on failure.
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
    sqlite3_stmt *m_stmt = nullptr;
    // Text is bound without a copy by SQLite, so it lives here until the next bind or reset.
    std::vector<QByteArray> m_text;
    int bindText(int position, QStringView text);
};

// The text of the connection's last error, naming the cause where SQLite's
// own text does not (a lock held by another program).
QString errorText(sqlite3 *db);

} // namespace core
