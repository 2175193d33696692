// The one way a database comes into being: the delivered TarvLogs.db, a server's database, the tests' and benchmarks' ones.
#include "core/db/create_database.h"

#include "core/common/error.h"
#include "core/db/connection.h"
#include "core/db/database_location.h"
#include "core/schema/schema.h"
#include "core/db/table_sql.h"

#include <QFile>
#include <QFileInfo>

namespace core::db {

namespace {

void createTable(Connection &con, const schema::TableDef &table)
{
    Statement(con, createTableSql(table, con.dialect())).execute();
    for (const QString &index : createIndexSql(table))
        Statement(con, index).execute();
}

// Every table of the schema with its indexes, then the delivered rows, in one
// transaction. A new file has the later tables from the start, so that
// opening it writes nothing; older files get them when they are opened.
void makeTables(Connection &con)
{
    QList<const schema::TableDef *> tables = schema::allTables();
    tables.append(schema::laterTables());
    tables.append(&schema::copyRecord());
    tables.append(&schema::runFigures());
    tables.append(&schema::companyLogo());
    con.beginTransaction();
    try {
        for (const schema::TableDef *table : tables)
            createTable(con, *table);
        Statement insert(con, insertSql(schema::settings(), con.dialect()));
        for (const schema::DeliveredSetting &row : schema::deliveredSettings()) {
            insert.reset();
            insert.bind(1, row.id);
            insert.bind(2, row.name);
            insert.bind(3, row.order);
            insert.bind(4, QString(QLatin1String("")));   // an empty value, not a null one
            insert.execute();
        }
        con.commit();
    } catch (...) {
        con.rollback();
        throw;
    }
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
    if (tables.integer(0) > 0)
        throw common::Error(QStringLiteral("Die Datenbank „%1“ ist nicht leer: die Tabellen werden nur in einer leeren Datenbank angelegt.")
                        .arg(locationForDisplay(uri)));
    makeTables(con);
}

} // namespace

void createDatabase(const QString &path)
{
    if (isServerLocation(path)) {
        createServerTables(path);
        return;
    }
    if (QFileInfo::exists(path))
        throw common::Error(QStringLiteral("Database file '%1' already exists").arg(path));
    const QString temp = path + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        Connection con;
        con.setDatabase(temp);
        con.open(Access::Create);
        makeTables(con);
    } catch (const common::Error &e) {
        QFile::remove(temp);
        throw common::Error(QStringLiteral("Cannot create database file '%1': %2").arg(path, e.text()));
    }
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        throw common::Error(QStringLiteral("Cannot create database file '%1'").arg(path));
    }
}

bool hasTable(const Connection &con, const schema::TableDef &table)
{
    return !con.engine().columnsOf(table.name).isEmpty();
}

void createTableWhenMissing(Connection &con, const schema::TableDef &table)
{
    if (hasTable(con, table))
        return;
    con.beginTransaction();
    try {
        createTable(con, table);
        con.commit();
    } catch (...) {
        con.rollback();
        throw;
    }
}

} // namespace core::db
