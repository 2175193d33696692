// A PostgreSQL server's database behind the engine interface (libpq): statements, transactions, a lost connection.
#pragma once

#include <memory>
#include <optional>

#include "core/db/engine.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

struct pg_conn;
struct pg_result;

namespace core::db {

// A read whose rows arrive one at a time while the connection is busy with it.
class StreamedRead {
public:
    virtual ~StreamedRead() = default;
    // Takes in the rows not yet stepped to, so that the connection is free for another statement.
    virtual void takeRemainingRows() = 0;
};

class PostgresEngine final : public Engine {
public:
    // Connects to the database at uri ("postgresql://user@host/db"; the
    // password comes from PostgreSQL's password file or its environment).
    // ReadOnly makes the session refuse writes. Throws core::common::Error naming the cause.
    PostgresEngine(const QString &uri, Access access, int lockTimeout);
    ~PostgresEngine() override;
    PostgresEngine(const PostgresEngine &) = delete;
    PostgresEngine &operator=(const PostgresEngine &) = delete;

    Dialect dialect() const override { return Dialect::PostgreSQL; }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    std::unique_ptr<EngineStatement> prepareAppend(const schema::TableDef &table) override;
    void executeScript(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void lockWriters() override;
    QMap<QString, QString> columnsOf(const QString &table) override;
    void setLockTimeout(int milliseconds) override;
    void copyInto(const QString &target) override;
    QStringList integrityProblems(bool) override { return {}; }
    // Listens for the notifications every program of ours sends with a
    // committed write (its own are left out), again after each reconnect.
    void watchOtherPrograms() override;
    bool changedByOthers() override;

    // For the statements: the live connection, made anew when the previous
    // one was lost outside a transaction (a transaction lost with it must be
    // rolled back first, so that nothing of it is taken for stored).
    pg_conn *connection();
    // Counts the connections made: a statement prepared on an earlier one is prepared again.
    quint64 generation() const { return m_generation; }
    bool inBlock() const { return m_inBlock; }
    // The connection as it stands, live or lost, without connecting anew.
    pg_conn *rawConnection() const { return m_conn; }
    // Counts the transactions begun.
    quint64 transactionCount() const { return m_transactions; }
    QByteArray newStatementName();
    // Sends a row to the COPY of copySql, starting it (and ending another) first;
    // connection() ends it before anything else runs.
    void copyRow(const QByteArray &copySql, const QByteArray &row);
    // A write stored rows: the programs watching are told at its commit, or
    // at once for a write outside a transaction.
    void noteWrite();

    // The read whose rows now arrive on the connection; null when it ended.
    // connection() and the engine's own statements have it take in its
    // remaining rows before they use the connection.
    void setStream(StreamedRead *read) { m_stream = read; }
    StreamedRead *stream() const { return m_stream; }
    // Drops a prepared statement on the server when that can be done now.
    void release(const QByteArray &name, quint64 generation);
    // Expires when the engine is gone.
    std::weak_ptr<int> alive() const { return m_alive; }
    // The result when it is one of success; otherwise clears it and throws
    // core::common::Error with the cause in the user's words.
    pg_result *checked(pg_result *result);

private:
    void connect();
    void sendCopyRows();
    // The declared columns by table (lower case) of the schema, or of the one table named.
    QHash<QString, QMap<QString, QString>> askColumns(const QString &table);
    void setUpSession();
    void execute(const char *sql);
    // Ends the COPY under way and reports its failure.
    void finishCopy();
    // Ends the COPY under way, its rows dropped; used where the transaction goes anyway.
    void abandonCopy();
    void drainResults();
    // A COPY ended and a streamed read's rows taken in: the connection is free.
    void freeConnection();
    [[noreturn]] void fail(pg_result *result);

    QString m_uri;
    bool m_readOnly;
    int m_lockTimeout;
    pg_conn *m_conn = nullptr;
    // Statements may outlive their engine (a data module closes its connection
    // before its table objects go): they look here before they touch it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    quint64 m_generation = 0;
    quint64 m_statements = 0;
    quint64 m_transactions = 0;
    bool m_inBlock = false;   // begin() ran and neither commit() nor rollback() has ended it
    bool m_lost = false;      // the connection broke inside that transaction
    bool m_copying = false;   // a COPY of m_copySql takes rows
    bool m_wroteInBlock = false;   // the open transaction has stored rows
    bool m_watching = false;       // the session listens for the others' notifications
    bool m_othersChanged = false;  // one came, or some may have been missed, since the last ask
    QByteArray m_copySql;
    QByteArray m_copyRows;   // rows of the COPY not yet handed to libpq
    static constexpr qsizetype kCopyChunk = 64 * 1024;
    StreamedRead *m_stream = nullptr;
    // The declared columns of every table of the schema, asked once: the
    // server's catalogue answers each question slowly, and opening asks for
    // every table. A table missing here is asked for again each time.
    // Forgotten with the connection, at a change of the tables and at a rollback.
    std::optional<QHash<QString, QMap<QString, QString>>> m_columns;
};

} // namespace core::db
