// The PostgreSQL engine over libpq: SQL placeholders in the server's form, results read as text, failures in the user's words.
#include "core/db/postgres_engine.h"

#include "core/common/error.h"
#include "core/db/connection.h"
#include "core/db/database_location.h"
#include "core/db/postgres_sql.h"
#include "core/db/server_address.h"
#include "core/db/stored_value.h"
#include "core/db/table_sql.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <utility>
#include <deque>
#include <libpq-fe.h>
#include <utility>
#include <vector>

namespace core::db {

namespace {

// The channel on which every program of ours announces its committed writes.
constexpr const char *kChangesChannel = "tarv_changes";

// The type numbers of the server's integer types (pg_type.oid).
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;

QString serverText(const char *text)
{
    return QString::fromUtf8(text ? text : "").trimmed();
}

// The server's or libpq's own words, for the details part of a message: the
// lines that say what went wrong, without the rows a COPY was sending or the
// statement it ran (they show stored values and the tables' inner names).
QString serverWords(const QString &text)
{
    // Plain literals: a message may be made while the program ends, after static objects are gone.
    constexpr const char *contextMarks[] = {"CONTEXT:", "QUERY:", "LINE ", "STATEMENT:"};
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (std::any_of(std::begin(contextMarks), std::end(contextMarks),
                        [&](const char *mark) { return trimmed.startsWith(QLatin1String(mark)); }))
            break;
        if (!trimmed.isEmpty())
            kept << trimmed;
    }
    return kept.join(QLatin1Char(' '));
}

// A message in the user's words, with the server's own after "Details:".
QString withDetails(const QString &message, const QString &details)
{
    const QString words = serverWords(details);
    return words.isEmpty() ? message : message + QStringLiteral("\n\nDetails: ") + words;
}

// A read's rows come one at a time (libpq's single-row mode), so that a
// log's many lines are never held twice, once by libpq and once by the
// caller; a write's result comes whole.
class PostgresStatement final : public EngineStatement, private StreamedRead {
public:
    PostgresStatement(PostgresEngine &engine, const QString &sql)
        : m_engine(engine)
        , m_engineAlive(engine.alive())
        , m_sql(translateForServer(sql))
        , m_values(std::size_t(m_sql.parameters))
        , m_null(std::size_t(m_sql.parameters), true)
    {
    }
    ~PostgresStatement() override
    {
        endStream();
        PQclear(m_result);
        if (m_preparedIn && !m_engineAlive.expired())
            m_engine.release(m_name, m_preparedIn);
    }
    PostgresStatement(const PostgresStatement &) = delete;
    PostgresStatement &operator=(const PostgresStatement &) = delete;

    void bindNull(int position) override { m_null[index(position)] = true; }
    void bindInteger(int position, qint64 value) override
    {
        const std::size_t i = index(position);
        m_values[i].setNum(value);
        m_null[i] = false;
    }
    // The shortest text that reads back as the same double.
    void bindReal(int position, double value) override
    {
        const std::size_t i = index(position);
        m_values[i].setNum(value, 'g', 17);
        m_null[i] = false;
    }
    void bindText(int position, QStringView text) override
    {
        const std::size_t i = index(position);
        writeUtf8(m_values[i], text);
        m_null[i] = false;
    }
    int parameterIndex(const QString &name) const override { return m_sql.names.value(name); }
    void reset() override
    {
        rewind();
        std::fill(m_null.begin(), m_null.end(), true);
    }
    void rewind() override
    {
        endStream();
        PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
        m_executed = false;
    }

    bool writesOnItsOwn() const override { return m_sql.writes && !m_executed && !m_engine.inBlock(); }
    bool step() override
    {
        if (!m_executed)
            run();
        if (m_sql.writes) {
            if (m_row + 1 >= PQntuples(m_result))
                return false;
            ++m_row;
            return true;
        }
        return nextStreamedRow();
    }

    int columnCount() const override { return m_result ? PQnfields(m_result) : 0; }
    QString columnName(int column) const override { return m_result ? QString::fromUtf8(PQfname(m_result, column)) : QString(); }
    bool isNull(int column) const override { return PQgetisnull(m_result, m_row, column); }
    bool holdsInteger(int column) const override
    {
        const Oid type = PQftype(m_result, column);
        return !isNull(column) && (type == kInt8 || type == kInt4 || type == kInt2);
    }
    qint64 integer(int column) const override
    {
        const QByteArrayView text = utf8(column);
        qint64 value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    bool holdsReal(int column) const override
    {
        const Oid type = PQftype(m_result, column);
        return !isNull(column) && (type == kFloat8 || type == kFloat4);
    }
    double real(int column) const override { return utf8(column).toByteArray().toDouble(); }
    QByteArrayView utf8(int column) const override
    {
        if (!m_result || m_row < 0 || PQgetisnull(m_result, m_row, column))
            return {};
        return QByteArrayView(PQgetvalue(m_result, m_row, column), PQgetlength(m_result, m_row, column));
    }
    int changes() const override { return m_changes; }
    qint64 lastInsertRowid() const override { return m_lastRowid; }

    // The bound values as a row of COPY's text form, each followed by a tab:
    // NULL as \N, and in a text the backslash and the characters that end a
    // value or a row escaped.
    void appendCopyValues(QByteArray &row) const
    {
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            if (m_null[i]) {
                row.append("\\N");
            } else {
                // The runs between characters to escape go over whole.
                const QByteArray &value = m_values[i];
                qsizetype run = 0;
                for (qsizetype k = 0; k < value.size(); ++k) {
                    const char *escaped = nullptr;
                    switch (value.at(k)) {
                    case '\\': escaped = "\\\\"; break;
                    case '\t': escaped = "\\t"; break;
                    case '\n': escaped = "\\n"; break;
                    case '\r': escaped = "\\r"; break;
                    default: continue;
                    }
                    row.append(value.constData() + run, k - run).append(escaped);
                    run = k + 1;
                }
                row.append(value.constData() + run, value.size() - run);
            }
            row.append('\t');
        }
    }

private:
    std::size_t index(int position) const
    {
        if (position < 1 || position > m_sql.parameters)
            throw common::Error(QStringLiteral("Den Parameter ?%1 gibt es nicht.").arg(position));
        return std::size_t(position - 1);
    }

    // The next row of a read: one taken in already, else the next from the
    // connection. The read's end or failure ends the stream.
    bool nextStreamedRow()
    {
        if (m_pending.empty() && !m_streaming)
            return false;
        PGresult *next = nullptr;
        if (!m_pending.empty()) {
            next = m_pending.front();
            m_pending.pop_front();
        } else {
            next = PQgetResult(m_engine.rawConnection());
        }
        if (PQresultStatus(next) == PGRES_SINGLE_TUPLE) {
            PQclear(m_result);
            m_result = next;
            m_row = 0;
            return true;
        }
        // The end (the column descriptions, no row) or the failure: what follows it is only the results' end.
        endStream();
        for (PGresult *left : std::exchange(m_pending, {}))
            PQclear(left);
        PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
        m_result = m_engine.checked(next);
        return false;
    }

    // Another statement needs the connection: the rows not yet stepped to wait here.
    void takeRemainingRows() override
    {
        m_streaming = false;
        while (PGresult *result = PQgetResult(m_engine.rawConnection()))
            m_pending.push_back(result);
    }

    // The rows still on the way are not wanted: the connection is freed of them.
    void endStream()
    {
        if (!m_streaming)
            return;
        m_streaming = false;
        if (m_engineAlive.expired())
            return;
        if (m_engine.stream() == this)
            m_engine.setStream(nullptr);
        while (PGresult *result = PQgetResult(m_engine.rawConnection()))
            PQclear(result);
    }

    // A statement run once goes to the server in one exchange; one run again
    // (an insert for every line of an import) is prepared on the server.
    // A read outside a transaction that finds the connection gone (the server
    // restarted since the last action) connects anew and is sent once more:
    // nothing was lost with the old connection. A write is never sent twice.
    void run()
    {
        std::vector<const char *> values(m_values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = m_null[i] ? nullptr : m_values[i].constData();
        PQclear(m_result);
        m_result = nullptr;
        for (PGresult *left : std::exchange(m_pending, {}))
            PQclear(left);
        if (!m_sql.writes) {
            runRead(values);
            return;
        }
        PGresult *result = send(m_engine.connection(), values);
        m_result = m_engine.checked(result);
        ++m_runs;
        m_executed = true;
        m_row = -1;
        m_changes = QByteArrayView(PQcmdTuples(m_result)).toInt();
        if (m_sql.writes && m_changes > 0)
            m_engine.noteWrite();
        if (m_sql.writes && PQntuples(m_result) > 0 && PQnfields(m_result) > 0)
            m_lastRowid = QByteArrayView(PQgetvalue(m_result, 0, 0)).toLongLong();
    }

    // The read is sent and its first result awaited, so that a connection
    // found gone can be made anew and the read sent once more.
    void runRead(const std::vector<const char *> &values)
    {
        const bool mayRetry = !m_engine.inBlock();
        PGresult *first = sendRead(m_engine.connection(), values);
        settleFailure(first);
        if (mayRetry && PQstatus(m_engine.rawConnection()) != CONNECTION_OK) {
            PQclear(first);
            first = sendRead(m_engine.connection(), values);
            settleFailure(first);
        }
        ++m_runs;
        m_executed = true;
        m_row = -1;
        m_changes = 0;
        m_pending.push_back(first);
    }

    // After a failed first result only the results' end follows: read up to
    // it, so that libpq sees a connection the server closed as lost.
    void settleFailure(PGresult *first)
    {
        const ExecStatusType status = PQresultStatus(first);
        if (first && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK))
            return;
        if (m_streaming) {
            endStream();
            return;
        }
        while (PGresult *left = PQgetResult(m_engine.rawConnection()))
            PQclear(left);
    }

    // Sends the read in single-row mode and returns its first result; a
    // failure to send is a failed result, reported at the first step.
    PGresult *sendRead(PGconn *conn, const std::vector<const char *> &values)
    {
        const int n = m_sql.parameters;
        int sent;
        if (m_runs == 0) {
            sent = PQsendQueryParams(conn, m_sql.text.constData(), n, m_sql.types.data(), values.data(), nullptr, nullptr, 0);
        } else {
            if (PGresult *failed = prepareOnce(conn))
                return failed;
            sent = PQsendQueryPrepared(conn, m_name.constData(), n, values.data(), nullptr, nullptr, 0);
        }
        if (!sent)
            return nullptr;
        PQsetSingleRowMode(conn);
        m_streaming = true;
        m_engine.setStream(this);
        return PQgetResult(conn);
    }

    // Prepares the statement on this connection unless it is already; the failed result otherwise.
    PGresult *prepareOnce(PGconn *conn)
    {
        if (m_preparedIn == m_engine.generation())
            return nullptr;
        if (m_name.isEmpty())
            m_name = m_engine.newStatementName();
        PGresult *prepared = PQprepare(conn, m_name.constData(), m_sql.text.constData(), m_sql.parameters, m_sql.types.data());
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
            return prepared;
        PQclear(prepared);
        m_preparedIn = m_engine.generation();
        return nullptr;
    }

    PGresult *send(PGconn *conn, const std::vector<const char *> &values)
    {
        const int n = m_sql.parameters;
        PGresult *result;
        if (m_runs == 0) {
            result = PQexecParams(conn, m_sql.text.constData(), n, m_sql.types.data(), values.data(), nullptr, nullptr, 0);
        } else {
            if (PGresult *failed = prepareOnce(conn))
                return failed;   // the caller reports it
            result = PQexecPrepared(conn, m_name.constData(), n, values.data(), nullptr, nullptr, 0);
        }
        return result;
    }

    PostgresEngine &m_engine;
    std::weak_ptr<int> m_engineAlive;
    const TranslatedSql m_sql;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    QByteArray m_name;
    quint64 m_preparedIn = 0;   // the connection it is prepared on; 0: none
    quint64 m_runs = 0;
    PGresult *m_result = nullptr;
    // A read's results still to be stepped to, taken in while another statement used the connection.
    std::deque<PGresult *> m_pending;
    bool m_streaming = false;   // the read's further results arrive on the connection
    int m_row = -1;
    bool m_executed = false;
    int m_changes = 0;
    qint64 m_lastRowid = 0;
};

// Rows appended inside a transaction go to the server by COPY, which takes
// them without a round trip each: an import's many lines cost what the
// server's own bulk load costs. Each row's rowid is taken beforehand from the
// table's identity, in blocks, so that it is known at the row's step as an
// insert's would be; rows whose numbers nobody asks for go without, and the
// server numbers them. Outside a transaction a row is an insert of its own.
class PostgresAppendStatement final : public EngineStatement {
public:
    PostgresAppendStatement(PostgresEngine &engine, const schema::TableDef &table)
        : m_engine(engine)
        , m_insert(engine, insertSql(table, Dialect::PostgreSQL))
        , m_reserve(engine, reserveRowidsSql(table))
        , m_copySql(copyInSql(table).toUtf8())
        , m_copyNumberedSql(copyInSql(table, CopiedRowid::ByServer).toUtf8())
    {
    }

    void bindNull(int position) override { m_insert.bindNull(position); }
    void bindInteger(int position, qint64 value) override { m_insert.bindInteger(position, value); }
    void bindReal(int position, double value) override { m_insert.bindReal(position, value); }
    void bindText(int position, QStringView text) override { m_insert.bindText(position, text); }
    int parameterIndex(const QString &name) const override { return m_insert.parameterIndex(name); }
    void reset() override
    {
        m_insert.reset();
        m_copied = false;
    }
    void rewind() override
    {
        m_insert.rewind();
        m_copied = false;
    }
    void setRowidsAsked(bool asked) override { m_rowidsAsked = asked; }

    bool writesOnItsOwn() const override { return m_insert.writesOnItsOwn(); }
    bool step() override
    {
        if (!m_engine.inBlock())
            return m_insert.step();
        if (m_copied)
            return false;
        m_row.clear();
        m_insert.appendCopyValues(m_row);
        if (!m_rowidsAsked) {
            // One COPY for the whole run: no number is fetched beforehand, which
            // would end the COPY each time.
            m_row.back() = '\n';
            m_engine.copyRow(m_copyNumberedSql, m_row);
            m_lastRowid = 0;
            m_copied = true;
            return false;
        }
        // Numbers left from an earlier transaction would put these rows
        // before rows that other programs stored since.
        if (m_reservedIn != m_engine.transactionCount()) {
            m_reservedIn = m_engine.transactionCount();
            m_rowids.clear();
            m_next = 0;
            m_block = 0;
        }
        if (m_next == m_rowids.size())
            reserve();
        m_row.append(QByteArray::number(m_rowids[m_next])).append('\n');
        m_engine.copyRow(m_copySql, m_row);
        m_lastRowid = m_rowids[m_next++];
        m_copied = true;
        return false;
    }

    int columnCount() const override { return 0; }
    QString columnName(int) const override { return {}; }
    bool isNull(int) const override { return true; }
    bool holdsInteger(int) const override { return false; }
    qint64 integer(int) const override { return 0; }
    bool holdsReal(int) const override { return false; }
    double real(int) const override { return 0; }
    QByteArrayView utf8(int) const override { return {}; }
    int changes() const override { return m_copied ? 1 : m_insert.changes(); }
    qint64 lastInsertRowid() const override { return m_copied ? m_lastRowid : m_insert.lastInsertRowid(); }

private:
    // The next block of rowids, one at first and then twice the last up to a
    // limit: a log's one header row wastes no number, its many lines ask seldom.
    void reserve()
    {
        m_block = m_block == 0 ? 1 : std::min<qint64>(m_block * 2, 65536);
        m_reserve.reset();
        m_reserve.bindInteger(1, m_block);
        m_rowids.clear();
        m_next = 0;
        while (m_reserve.step())
            m_rowids.push_back(m_reserve.integer(0));
        // The sequence counts up; sorted, they keep the rows in their order whatever order the rows came in.
        std::sort(m_rowids.begin(), m_rowids.end());
        if (m_rowids.empty())
            throw common::Error(QStringLiteral("Der Datenbankserver hat keine Zeilennummern vergeben."));
    }

    PostgresEngine &m_engine;
    PostgresStatement m_insert;
    PostgresStatement m_reserve;
    const QByteArray m_copySql;
    const QByteArray m_copyNumberedSql;   // the server numbers the rows
    bool m_rowidsAsked = true;
    QByteArray m_row;
    std::vector<qint64> m_rowids;
    std::size_t m_next = 0;
    qint64 m_block = 0;
    quint64 m_reservedIn = 0;   // the transaction the numbers were taken in
    qint64 m_lastRowid = 0;
    bool m_copied = false;   // the bound row went to the COPY at the last step
};

// The server's or libpq's own words go into a details part of their own.
QString lostMessage(const QString &cause)
{
    return withDetails(QStringLiteral("Die Verbindung zum Datenbankserver ist abgebrochen. Nichts davon ist halb gespeichert; "
                                      "die nächste Aktion verbindet neu."),
                       cause);
}

// The type as a declaration would write it, so that the file's check reads it.
QString declaredType(const QString &dataType, const QByteArrayView &length)
{
    if (dataType == QLatin1String("character varying"))
        return QStringLiteral("VARCHAR(%1)").arg(QString::fromUtf8(length));
    if (dataType == QLatin1String("character"))
        return QStringLiteral("CHAR(%1)").arg(QString::fromUtf8(length));
    if (dataType.startsWith(QLatin1String("time without")))
        return QStringLiteral("TIME");
    return dataType.toUpper();
}

// Whether a statement may make, change or drop a table: its first word says so.
bool changesTables(const QString &sql)
{
    const QStringView trimmed = QStringView(sql).trimmed();
    const QStringView word = trimmed.left(trimmed.indexOf(QLatin1Char(' ')));
    return word.compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 || word.compare(QLatin1String("ALTER"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("DROP"), Qt::CaseInsensitive) == 0;
}

} // namespace

PostgresEngine::PostgresEngine(const QString &uri, Access access, int lockTimeout)
    : m_uri(uri)
    , m_readOnly(access == Access::ReadOnly)
    , m_lockTimeout(lockTimeout)
{
    connect();
}

PostgresEngine::~PostgresEngine()
{
    PQfinish(m_conn);
}

void PostgresEngine::connect()
{
    const QByteArray uri = m_uri.toUtf8();
    // An address over the network that names no sslmode is checked in full
    // (libpq's own default would take any certificate, or none).
    const QByteArray sslMode = effectiveSslMode(parseServerAddress(m_uri)).toUtf8();
    // Values before the address are defaults it may change; the encoding after it is the program's own.
    std::vector<const char *> keys{"connect_timeout", "application_name"};
    std::vector<const char *> values{"10", "Aufzeichnung Heizung"};
    if (!sslMode.isEmpty()) {
        keys.push_back("sslmode");
        values.push_back(sslMode.constData());
    }
    keys.insert(keys.end(), {"dbname", "client_encoding", nullptr});
    values.insert(values.end(), {uri.constData(), "UTF8", nullptr});
    PQfinish(m_conn);
    m_conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!m_conn)
        throw common::Error(QStringLiteral("Nicht genug Arbeitsspeicher."));
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw common::Error(withDetails(QStringLiteral("Der Datenbankserver „%1“ ist nicht erreichbar.").arg(locationForDisplay(m_uri)),
                                serverText(PQerrorMessage(m_conn))));
    ++m_generation;
    m_columns.reset();
    m_inBlock = false;
    m_lost = false;
    m_copying = false;
    m_copyRows.clear();
    setUpSession();
}

// Dates and times are read back in the form the file stores them.
void PostgresEngine::setUpSession()
{
    execute("SET DateStyle TO ISO, YMD");
    execute(QByteArray("SET lock_timeout TO " + QByteArray::number(m_lockTimeout)).constData());
    if (m_readOnly)
        execute("SET default_transaction_read_only TO on");
    if (m_watching) {
        execute(QByteArray(QByteArray("LISTEN ") + kChangesChannel).constData());
        // What others announced while there was no connection is lost: the watcher reads anew.
        m_othersChanged = true;
    }
}

void PostgresEngine::watchOtherPrograms()
{
    if (std::exchange(m_watching, true))
        return;
    execute(QByteArray(QByteArray("LISTEN ") + kChangesChannel).constData());
}

bool PostgresEngine::changedByOthers()
{
    // Only between actions: inside a transaction or a COPY the connection is the action's.
    if (!m_watching || m_inBlock || m_copying || PQstatus(m_conn) != CONNECTION_OK)
        return false;
    PQconsumeInput(m_conn);
    const int own = PQbackendPID(m_conn);
    while (PGnotify *notice = PQnotifies(m_conn)) {
        if (notice->be_pid != own)
            m_othersChanged = true;
        PQfreemem(notice);
    }
    return std::exchange(m_othersChanged, false);
}

void PostgresEngine::noteWrite()
{
    if (m_inBlock) {
        m_wroteInBlock = true;
        return;
    }
    // The write is stored already: a notification that fails costs the
    // others no more than a later refresh, and must not make it look failed.
    if (PQstatus(m_conn) == CONNECTION_OK)
        PQclear(PQexec(m_conn, QByteArray(QByteArray("NOTIFY ") + kChangesChannel).constData()));
}

void PostgresEngine::execute(const char *sql)
{
    PQclear(checked(PQexec(connection(), sql)));
}

void PostgresEngine::freeConnection()
{
    // Rows held back go first: what follows may read them or depend on them.
    finishCopy();
    if (m_stream)
        std::exchange(m_stream, nullptr)->takeRemainingRows();
}

PGconn *PostgresEngine::connection()
{
    freeConnection();
    if (PQstatus(m_conn) == CONNECTION_OK)
        return m_conn;
    if (m_lost)
        throw common::Error(lostMessage(QStringLiteral("die angefangene Änderung ist verworfen")));
    connect();
    return m_conn;
}

QByteArray PostgresEngine::newStatementName()
{
    return "tarv_" + QByteArray::number(++m_statements);
}

void PostgresEngine::release(const QByteArray &name, quint64 generation)
{
    // A statement of an earlier connection went with it; in a failed
    // transaction the server refuses everything but its end.
    // During a COPY the server takes nothing else; the statement goes with the session.
    if (generation != m_generation || m_copying || PQstatus(m_conn) != CONNECTION_OK
        || PQtransactionStatus(m_conn) == PQTRANS_INERROR)
        return;
    if (m_stream)
        std::exchange(m_stream, nullptr)->takeRemainingRows();
    PQclear(PQexec(m_conn, QByteArray("DEALLOCATE " + name).constData()));
}

PGresult *PostgresEngine::checked(PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    if (result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK))
        return result;
    fail(result);
}

void PostgresEngine::fail(PGresult *result)
{
    const QString state = QString::fromLatin1(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    const QString primary = serverText(result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    const QString message = primary.isEmpty() ? serverText(PQerrorMessage(m_conn)) : primary;
    PQclear(result);
    if (PQstatus(m_conn) != CONNECTION_OK || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))) {
        if (m_inBlock)
            m_lost = true;
        throw common::Error(lostMessage(message));
    }
    if (state == QLatin1String("57014"))
        throw common::Error(QStringLiteral("Der Datenbankserver hat die Anweisung abgebrochen, weil sie länger dauerte als erlaubt; "
                                   "nichts davon ist gespeichert."));
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        throw common::Error(QStringLiteral("Die Daten werden gerade von einem anderen Programm geändert; bitte erneut versuchen, "
                                   "wenn es fertig ist."));
    if (state == QLatin1String("25006"))
        throw common::Error(QStringLiteral("Die Datenbank ist nur zum Lesen geöffnet."));
    if (state == QLatin1String("53100"))
        throw common::Error(QStringLiteral("Der Datenträger des Datenbankservers ist voll."));
    // A rule that the database's keeper wrote (RAISE EXCEPTION) speaks to the user in its own words.
    if (state == QLatin1String("P0001"))
        throw common::Error(message);
    if (state == QLatin1String("42501"))
        throw common::Error(withDetails(QStringLiteral("Der Datenbankbenutzer darf das nicht."), message));
    if (state == QLatin1String("22001"))
        throw common::Error(withDetails(QStringLiteral("Ein Wert ist länger, als sein Feld erlaubt."), message));
    throw common::Error(withDetails(QStringLiteral("Der Datenbankserver hat die Anweisung abgelehnt."), message));
}

std::unique_ptr<EngineStatement> PostgresEngine::prepare(const QString &sql)
{
    if (changesTables(sql))
        m_columns.reset();
    return std::make_unique<PostgresStatement>(*this, sql);
}

std::unique_ptr<EngineStatement> PostgresEngine::prepareAppend(const schema::TableDef &table)
{
    return std::make_unique<PostgresAppendStatement>(*this, table);
}

void PostgresEngine::copyRow(const QByteArray &copySql, const QByteArray &row)
{
    if (m_copying && m_copySql != copySql)
        finishCopy();
    if (!m_copying) {
        PGresult *result = PQexec(connection(), copySql.constData());
        if (PQresultStatus(result) != PGRES_COPY_IN)
            fail(result);
        PQclear(result);
        m_copying = true;
        m_copySql = copySql;
    }
    m_copyRows.append(row);
    if (m_copyRows.size() >= kCopyChunk)
        sendCopyRows();
    m_wroteInBlock = true;
}

// The rows go to the server in chunks: one message for many rows costs both
// sides less than a message for each.
void PostgresEngine::sendCopyRows()
{
    if (m_copyRows.isEmpty())
        return;
    if (PQputCopyData(m_conn, m_copyRows.constData(), int(m_copyRows.size())) != 1) {
        m_copyRows.clear();
        abandonCopy();
        fail(nullptr);
    }
    m_copyRows.clear();
}

void PostgresEngine::finishCopy()
{
    if (!m_copying)
        return;
    sendCopyRows();
    m_copying = false;
    if (PQputCopyEnd(m_conn, nullptr) != 1) {
        drainResults();
        fail(nullptr);
    }
    // The COPY's own result, then the end of its results.
    PGresult *result = PQgetResult(m_conn);
    drainResults();
    PQclear(checked(result));
}

void PostgresEngine::abandonCopy()
{
    m_copyRows.clear();
    if (!m_copying)
        return;
    m_copying = false;
    if (PQputCopyEnd(m_conn, "abgebrochen") == 1)
        drainResults();
}

void PostgresEngine::drainResults()
{
    while (PGresult *result = PQgetResult(m_conn))
        PQclear(result);
}

void PostgresEngine::executeScript(const QString &sql)
{
    m_columns.reset();
    PQclear(checked(PQexec(connection(), sql.toUtf8().constData())));
}

void PostgresEngine::begin()
{
    execute("BEGIN");
    m_inBlock = true;
    m_wroteInBlock = false;
    ++m_transactions;
}

// The server's locks are per row; the one write lock is an advisory lock
// that every program of ours takes by the same number, released with the
// transaction.
void PostgresEngine::lockWriters()
{
    execute("SELECT pg_advisory_xact_lock(7340921)");
}

void PostgresEngine::commit()
{
    // A transaction in which a statement failed is rolled back by the
    // server at COMMIT, with no error: that is no commit.
    if (!inTransaction())
        throw common::Error(m_lost ? lostMessage(QStringLiteral("die Änderung ist verworfen"))
                           : QStringLiteral("Die Änderung ist nach einem Fehler verworfen worden."));
    freeConnection();
    // Part of the transaction: the others hear of it with its commit, or not at all.
    if (std::exchange(m_wroteInBlock, false))
        execute(QByteArray(QByteArray("NOTIFY ") + kChangesChannel).constData());
    PGresult *result = checked(PQexec(m_conn, "COMMIT"));
    const bool committed = QByteArrayView(PQcmdStatus(result)) == QByteArrayView("COMMIT");
    PQclear(result);
    if (!committed)
        throw common::Error(QStringLiteral("Der Datenbankserver hat die Änderung verworfen."));
    m_inBlock = false;
}

void PostgresEngine::rollback()
{
    const bool open = m_inBlock;
    m_inBlock = false;
    m_lost = false;
    m_wroteInBlock = false;
    m_columns.reset();
    abandonCopy();
    if (m_stream)
        std::exchange(m_stream, nullptr)->takeRemainingRows();
    if (!open || PQstatus(m_conn) != CONNECTION_OK || PQtransactionStatus(m_conn) == PQTRANS_IDLE)
        return;
    // A rollback that fails has lost the connection, and the server drops the transaction with it.
    PQclear(PQexec(m_conn, "ROLLBACK"));
}

bool PostgresEngine::inTransaction() const
{
    // A COPY or a read under way keeps the transaction busy; a COPY's rows are committed with it.
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return m_inBlock && PQstatus(m_conn) == CONNECTION_OK
           && (status == PQTRANS_INTRANS || ((m_copying || m_stream) && status == PQTRANS_ACTIVE));
}

QMap<QString, QString> PostgresEngine::columnsOf(const QString &table)
{
    // Names without quotes are folded to lower case by the server: the tables are made so.
    const QString name = table.toLower();
    if (!m_columns)
        m_columns = askColumns(QString());
    const auto known = m_columns->constFind(name);
    if (known != m_columns->cend())
        return *known;
    // Another program on the same database may have made the table since
    // the schema was asked: a table not known is asked for anew.
    QMap<QString, QString> declared = askColumns(name).value(name);
    if (!declared.isEmpty())
        m_columns->insert(name, declared);
    return declared;
}

QHash<QString, QMap<QString, QString>> PostgresEngine::askColumns(const QString &table)
{
    const QByteArray name = table.toUtf8();
    const char *values[] = {table.isEmpty() ? nullptr : name.constData()};
    PGresult *result = checked(PQexecParams(connection(),
        "SELECT table_name, column_name, data_type, character_maximum_length FROM information_schema.columns"
        " WHERE table_schema = current_schema() AND ($1::text IS NULL OR table_name = $1)",
        1, nullptr, values, nullptr, nullptr, 0));
    QHash<QString, QMap<QString, QString>> columns;
    for (int row = 0; row < PQntuples(result); ++row)
        columns[QString::fromUtf8(PQgetvalue(result, row, 0))].insert(
            QString::fromUtf8(PQgetvalue(result, row, 1)).toLower(),
            declaredType(QString::fromUtf8(PQgetvalue(result, row, 2)), QByteArrayView(PQgetvalue(result, row, 3))));
    PQclear(result);
    return columns;
}

void PostgresEngine::setLockTimeout(int milliseconds)
{
    m_lockTimeout = milliseconds;
    execute(QByteArray("SET lock_timeout TO " + QByteArray::number(milliseconds)).constData());
}

// A server's database is backed up on the server, by its administrator.
void PostgresEngine::copyInto(const QString &)
{
    throw common::Error(QStringLiteral("Eine Datenbank auf einem Datenbankserver hat keine Datei, die hier kopiert werden könnte."));
}

} // namespace core::db
