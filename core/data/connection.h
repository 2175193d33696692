// The database connection: one SQLite file, opened only when it exists, checked against the schema.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace core {

class Statement;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The path of the database file; used by open().
    void setDatabase(const QString &path) { m_path = path; }
    const QString &database() const { return m_path; }

    // Opens an existing, writable SQLite file (a missing file is never created)
    // and checks that every table and field of the schema is there and reads
    // back as its kind. Throws core::Error naming the cause.
    void open();
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Groups the writes that follow into one transaction until commit().
    // Only the import uses this, to commit once per file.
    void beginTransaction();
    void commit();
    bool inTransaction() const;

    sqlite3 *handle() const { return m_db; }

private:
    void checkSchema();

    QString m_path;
    sqlite3 *m_db = nullptr;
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
    int changes() const;

private:
    const Connection &m_con;
    sqlite3_stmt *m_stmt = nullptr;
    // Text is bound without a copy by SQLite, so it lives here until the next bind or reset.
    std::vector<QByteArray> m_text;
};

// Text forms of dates and times in the file.
QString storedDate(const QDate &date);
QString storedTime(const QTime &time);

} // namespace core
