// The one way a database comes into being: the delivered TarvLogs.db, a server's database, the tests' and benchmarks' ones.
#include "core/data/create_database.h"

#include "core/common/error.h"
#include "core/data/connection.h"
#include "core/data/database_location.h"
#include "core/data/schema.h"
#include "core/data/table_sql.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace core {

namespace {

// Owns one raw SQLite handle for building a new file, opening it with SQLITE_OPEN_CREATE; every
// failing call throws through fail() with SQLite's own message, and the destructor closes the
// handle.
class Database {
public:
    explicit Database(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            fail();
    }
    ~Database() { sqlite3_close(m_db); }
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    void exec(const QString &sql)
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    // Prepares the insert anew for each row. The bound bytes are used without a copy
    // (SQLITE_STATIC), which holds because id and name live until the statement is finalized at
    // the end of this function.
    void insertSetting(const schema::DeliveredSetting &row)
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray sql = "INSERT INTO Settings (setting_id, settings_name, settings_order, settings_value) "
                               "VALUES (?1, ?2, ?3, ?4)";
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            fail();
        const QByteArray id = row.id.toUtf8();
        const QByteArray name = row.name.toUtf8();
        sqlite3_bind_text(stmt, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, name.constData(), int(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, row.order);
        sqlite3_bind_text(stmt, 4, "", 0, SQLITE_STATIC);   // an empty value, not a null one
        const int rc = sqlite3_step(stmt);
        // Finalizing before the result is checked frees the statement even when fail() then
        // throws.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        // The handle is null only when SQLite could not allocate one, so there is no handle to ask
        // for a message.
        throw Error(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"));
    }

    sqlite3 *m_db = nullptr;
};

// Every table of the schema with its indexes, then the delivered rows. A new
// file has the screed details' table from the start, so that opening it
// writes nothing; older files get it when they are opened.
template <typename Exec, typename Insert>
void makeTables(Dialect dialect, Exec exec, Insert insertSetting)
{
    QList<const TableDef *> tables = schema::allTables();
    // The screed details' table is made last; each table's indexes follow it directly.
    tables.append(&schema::screedDetails());
    for (const TableDef *table : tables) {
        exec(createTableSql(*table, dialect));
        for (const QString &index : createIndexSql(*table))
            exec(index);
    }
    // The delivered settings go in only after every table exists, Settings among them; each gets
    // an empty value.
    for (const schema::DeliveredSetting &row : schema::deliveredSettings())
        insertSetting(row);
}

// A server's database is made by its administrator, empty; the tables are
// made in it in one transaction, so that a failure leaves it empty.
void createServerTables(const QString &uri)
{
    Connection con;
    con.setDatabase(uri);
    con.open();
    Statement tables(con, QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()"));
    tables.step();
    // Any table already in the current schema refuses the whole creation, so an existing database
    // is never touched.
    if (tables.integer(0) > 0)
        throw Error(QStringLiteral("Die Datenbank „%1“ ist nicht leer: die Tabellen werden nur in einer leeren Datenbank angelegt.")
                        .arg(locationForDisplay(uri)));
    con.beginTransaction();
    try {
        // Prepared once for all rows; reset() before each row also clears the earlier row's
        // bindings.
        Statement insert(con, insertSql(schema::settings(), Dialect::PostgreSQL));
        makeTables(Dialect::PostgreSQL, [&](const QString &sql) { Statement(con, sql).execute(); },
                   [&](const schema::DeliveredSetting &row) {
                       insert.reset();
                       insert.bind(1, row.id);
                       insert.bind(2, row.name);
                       insert.bind(3, row.order);
                       insert.bind(4, QString(QLatin1String("")));   // an empty value, not a null one
                       insert.execute();
                   });
        con.commit();
    } catch (...) {
        // Rolling back drops tables and rows alike, leaving the database empty as it was.
        con.rollback();
        throw;
    }
}

} // namespace

// A server location gets its tables in place; for a file, the tables are built in path + ".tmp"
// and only then renamed to path, so "TarvLogs.db" grows as "TarvLogs.db.tmp" and a failure never
// leaves a half-made file under the real name.
void createDatabase(const QString &path)
{
    if (isServerLocation(path)) {
        createServerTables(path);
        return;
    }
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Database file '%1' already exists").arg(path));
    const QString temp = path + QStringLiteral(".tmp");
    // A temporary file left by an earlier failed attempt would already hold tables, and creating
    // them again would fail.
    QFile::remove(temp);
    try {
        // Scoped to the try block so the handle is closed before the rename.
        Database db(temp);
        db.exec(QStringLiteral("BEGIN"));
        makeTables(Dialect::SQLite, [&](const QString &sql) { db.exec(sql); },
                   [&](const schema::DeliveredSetting &row) { db.insertSetting(row); });
        db.exec(QStringLiteral("COMMIT"));
    } catch (const Error &e) {
        QFile::remove(temp);
        throw Error(QStringLiteral("Cannot create database file '%1': %2").arg(path, e.text()));
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw Error(QStringLiteral("Cannot create database file '%1'").arg(path));
    }
}

bool hasTable(const Connection &con, const TableDef &table)
{
    // A table counts as present when the engine lists any column for its name.
    return !con.engine().columnsOf(table.name).isEmpty();
}

void createTableWhenMissing(Connection &con, const TableDef &table)
{
    if (hasTable(con, table))
        return;
    // beginTransaction() runs the before-write hook first; the table and its indexes then commit
    // together, so a failure leaves neither behind.
    con.beginTransaction();
    try {
        Statement(con, createTableSql(table, con.dialect())).execute();
        for (const QString &index : createIndexSql(table))
            Statement(con, index).execute();
        con.commit();
    } catch (...) {
        con.rollback();
        throw;
    }
}

} // namespace core
