// Test support: German regional settings, fresh databases from the delivered schema.
#pragma once

#include "core/common/error.h"
#include "tests/support/test_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// Pins German regional settings for the whole test program.
void useGermanSettings();

// Makes a new database as the delivered one and returns where it is: a file
// in dir, or, when the program runs against the test server, a fresh
// database there (its address; see test_server.h).
QString makeDatabase(const QTemporaryDir &dir, const QString &name = QStringLiteral("TarvLogs.db"));

// Runs SQL statements on a database through a connection of their own (fixtures only).
void execSql(const QString &dbPath, const QString &sql);
// First column of the first row of a query, as text (null gives an empty string).
QString querySingle(const QString &dbPath, const QString &sql);
// The first column of every row of a query, as text: what both engines can join.
QStringList queryColumn(const QString &dbPath, const QString &sql);

// Every row of a query, its columns as stored (NULL, a number, or text in
// quotes) joined by commas: what both engines give alike for the same rows.
QStringList queryRows(const QString &dbPath, const QString &sql);

// Makes the database refuse every event ("INSERT", "UPDATE" or "DELETE") on
// table with message, as a full disk or another program's rule would; with
// when (a condition on NEW or OLD in SQL both engines read), only the rows
// that meet it.
void refuseWrites(const QString &dbPath, const QString &table, const QString &event, const QString &message,
                  const QString &when = QString());
// Takes refuseWrites' rule for the table and event away again.
void allowWrites(const QString &dbPath, const QString &table, const QString &event);

// The text of the core::common::Error that operation throws; "(no error)" when it throws none.
template <typename F>
QString errorOf(F &&operation)
{
    try {
        operation();
    } catch (const core::common::Error &e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

// The text in UTF-16 with its byte-order mark, as the profile service keeps a UTF-16 file.
QByteArray utf16WithMark(const QString &text, bool littleEndian);

// Whether the test runs under Wine rather than on Windows itself, where a
// stand-in of Wine's differs from what Windows has.
bool underWine();

// A folder of test data in the source tree (tests/<area>/data/...).
QString testDataPath(const QString &relative);

// What a run of the command-line tool gave.
struct ToolRun {
    int code = -1;
    QString out;          // standard output, trimmed
    QStringList lines;    // its non-empty lines
    QString err;          // standard error, trimmed
};

// Runs tarvlog from the build's program folder with German regional settings,
// as on the units' PCs (the tool reads the system's). Test programs that call
// it depend on the tarvlog target.
ToolRun runTarvlog(const QStringList &args);
// Starts one tarvlog for each argument list, all before the first is waited
// for, as several PCs acting at the same moment; their runs in that order.
QList<ToolRun> runTarvlogTogether(const QList<QStringList> &argsEach);

} // namespace testsupport
