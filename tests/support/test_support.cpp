// Test support: German settings and databases made from the delivered schema.
#include "tests/support/test_support.h"

#include "core/db/connection.h"
#include "core/db/create_database.h"
#include "core/db/database_location.h"
#include "platform/regional_settings.h"
#include "tests/support/test_server.h"

#include <QFileInfo>
#include <functional>
#include <memory>
#include <vector>
#include <QProcess>
#include <QTest>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace testsupport {

// TARV_TEST_MAIN_WITH calls this after the application object exists and before the test object is
// built, so every test, and the test object's own constructor, reads the German override.
void useGermanSettings()
{
    platform::setRegionalSettingsOverride(platform::RegionalSettings::german());
}

bool underWine()
{
#ifdef Q_OS_WIN
    // Wine's system library has an export of its own that Windows' lacks.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // A missing module short-circuits before GetProcAddress; the answer is true only when Wine's
    // own export resolves.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

namespace {

// The test's own connection: a program beside the one tested.
void openForTest(core::db::Connection &con, const QString &location, core::db::Access access)
{
    con.setDatabase(location);
    // The program's full check reads the file on a connection of its own for a
    // moment after opening; a test's write waits for it as another program would.
    con.setBusyTimeout(10000);
    con.open(access);
}

// A file that is not there yet (another program's database, say) is made by
// SQLite itself: the program's connection never creates one.
void makeFileWith(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    char *error = nullptr;
    // When the open fails, the exec is skipped and error stays null, so the message comes from
    // sqlite3_errmsg on the handle; qFatal ends the program, so the handle is not closed on that
    // path.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("cannot make %s: %s", qPrintable(path), error ? error : sqlite3_errmsg(db));
    sqlite3_close(db);
}

} // namespace

void execSql(const QString &dbPath, const QString &sql)
{
    // Only a local path that does not exist yet goes to SQLite directly; server locations and
    // existing files use the program's Connection, which does not create files.
    if (!core::db::isServerLocation(dbPath) && !QFileInfo::exists(dbPath)) {
        makeFileWith(dbPath, sql);
        return;
    }
    try {
        core::db::Connection con;
        openForTest(con, dbPath, core::db::Access::ReadWrite);
        con.executeScript(sql);
    } catch (const core::common::Error &e) {
        qFatal("SQL failed: %s", qPrintable(e.text()));
    }
}

QString querySingle(const QString &dbPath, const QString &sql)
{
    try {
        core::db::Connection con;
        openForTest(con, dbPath, core::db::Access::ReadOnly);
        core::db::Statement stmt(con, sql);
        // Only the first row is read, so a query with no rows also gives an empty string, the same
        // as a null.
        return stmt.step() ? stmt.text(0) : QString();
    } catch (const core::common::Error &e) {
        qFatal("query failed: %s", qPrintable(e.text()));
    }
}

void refuseWrites(const QString &dbPath, const QString &table, const QString &event, const QString &message, const QString &when)
{
    // The same name is built again in allowWrites to find the rule: table "LogData" and event
    // "INSERT" give "refuse_logdata_insert".
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
    if (core::db::isServerLocation(dbPath)) {
        const QString raise = QStringLiteral("RAISE EXCEPTION '%1';").arg(message);
        const QString body = when.isEmpty() ? raise : QStringLiteral("IF %1 THEN %2 END IF;").arg(when, raise);
        // PostgreSQL needs a trigger function and a trigger, both under that name; RETURN NEW is
        // reached only when the condition is false, letting the row through.
        execSql(dbPath, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN %2 RETURN NEW; END$$;"
                                       "CREATE TRIGGER %1 BEFORE %3 ON %4 FOR EACH ROW EXECUTE FUNCTION %1();")
                            .arg(name, body, event, table));
    } else {
        // For SQLite the WHEN clause goes with FOR EACH ROW, so when "NEW.id='x'" appends " FOR
        // EACH ROW WHEN NEW.id='x'"; an empty when adds nothing.
        const QString condition = when.isEmpty() ? QString() : QStringLiteral(" FOR EACH ROW WHEN %1").arg(when);
        execSql(dbPath, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3%4 BEGIN SELECT RAISE(ABORT, '%5'); END;")
                            .arg(name, event, table, condition, message));
    }
}

void allowWrites(const QString &dbPath, const QString &table, const QString &event)
{
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
    // PostgreSQL needs the table to name the trigger and drops the function after it; SQLite names
    // the trigger alone.
    if (core::db::isServerLocation(dbPath))
        execSql(dbPath, QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1();").arg(name, table));
    else
        execSql(dbPath, QStringLiteral("DROP TRIGGER %1;").arg(name));
}

namespace {

// Runs a query on a connection of its own and hands each row to take.
void forEachRow(const QString &dbPath, const QString &sql, const std::function<void(const core::db::Statement &)> &take)
{
    // Each call opens its own read-only connection; take runs while the statement sits on that
    // row.
    try {
        core::db::Connection con;
        openForTest(con, dbPath, core::db::Access::ReadOnly);
        core::db::Statement stmt(con, sql);
        while (stmt.step())
            take(stmt);
    } catch (const core::common::Error &e) {
        qFatal("query failed: %s", qPrintable(e.text()));
    }
}

} // namespace

QStringList queryRows(const QString &dbPath, const QString &sql)
{
    QStringList rows;
    forEachRow(dbPath, sql, [&](const core::db::Statement &stmt) {
        QStringList values;
        // A row of 1, the text Start and a null gives "1,'Start',NULL"; only values stored as
        // strings get quotes.
        for (int column = 0; column < stmt.columnCount(); ++column) {
            const QVariant value = stmt.stored(column);
            if (value.isNull())
                values << QStringLiteral("NULL");
            else if (value.metaType().id() == QMetaType::QString)
                values << QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
            else
                values << value.toString();
        }
        rows << values.join(QLatin1Char(','));
    });
    return rows;
}

QStringList queryColumn(const QString &dbPath, const QString &sql)
{
    QStringList column;
    forEachRow(dbPath, sql, [&](const core::db::Statement &stmt) { column << stmt.text(0); });
    return column;
}

QString makeDatabase(const QTemporaryDir &dir, const QString &name)
{
    // The test framework reports an escaped exception without its text: say here what went wrong.
    try {
        // On the server, name is not used: a fresh database is made there and dropped when the
        // program ends.
        const QString location = onServer() ? freshServerDatabase() : dir.filePath(name);
        core::db::createDatabase(location);
        return location;
    } catch (const std::exception &e) {
        qWarning("the test database could not be made: %s", e.what());
        // Rethrown so the test still fails after the warning has given the reason.
        throw;
    }
}

namespace {

void startTarvlog(QProcess &p, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL wins over every other locale variable, and LANG is removed as well, so the tool sees
    // only German.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.remove(QStringLiteral("LANG"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVLOG_PATH), args);
}

ToolRun finishedRun(QProcess &p)
{
    // Waits for up to two minutes.
    p.waitForFinished(120000);
    ToolRun run;
    // A crash gives -1, the same as ToolRun's default code.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // On Windows the C runtime ends a line of text output with CR LF.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    run.out = out.trimmed();
    // The lines come from the untrimmed output, with empty lines dropped.
    run.lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(p.readAllStandardError()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
    return run;
}

} // namespace

ToolRun runTarvlog(const QStringList &args)
{
    QProcess p;
    startTarvlog(p, args);
    return finishedRun(p);
}

QList<ToolRun> runTarvlogTogether(const QList<QStringList> &argsEach)
{
    // Each process is held through a pointer so that it stays where it is and runs until it is
    // waited for.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &args : argsEach) {
        processes.push_back(std::make_unique<QProcess>());
        startTarvlog(*processes.back(), args);
    }
    QList<ToolRun> runs;
    // Waited for in the order started, so the runs line up with argsEach.
    for (const auto &p : processes)
        runs << finishedRun(*p);
    return runs;
}

QByteArray utf16WithMark(const QString &text, bool littleEndian)
{
    // The mark comes first: "A" in little-endian gives FF FE 41 00, in big-endian FE FF 00 41.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
    // Goes by UTF-16 code units, so a character outside the basic plane is written as its two
    // surrogates.
    for (const QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        bytes.append(littleEndian ? lo : hi);
        bytes.append(littleEndian ? hi : lo);
    }
    return bytes;
}

QString testDataPath(const QString &relative)
{
    // TARV_TEST_DATA is set when the program is built; relative follows it after a slash.
    return QStringLiteral(TARV_TEST_DATA) + QLatin1Char('/') + relative;
}

} // namespace testsupport
