// Test fixtures: a database made as the delivered one and filled with logs,
// programs and settings through the table objects.
#pragma once

#include "core/common/conversions.h"
#include "core/common/regional_settings_source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <utility>

class QTemporaryDir;

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::schema {
struct TableDef;
} // namespace core::schema

namespace testsupport {

// Field names with their values; a field left out stays empty. Values have
// the field's own type (QDate, QTime, int, QString), so that no regional
// setting takes part in what a fixture stores.
using Fields = QList<std::pair<QString, QVariant>>;

// Writes each row at once, as the program would, so that the file holds the
// fixture whatever the test does next; every write goes through the data
// layer's table objects, whatever engine is behind them. Use it for one full
// expression: LogDatabaseBuilder(dir).log(...).lines(...).path().
class LogDatabaseBuilder {
public:
    // A new database file in dir, as testsupport::makeDatabase makes it.
    explicit LogDatabaseBuilder(const QTemporaryDir &dir, const QString &name = QStringLiteral("TarvLogs.db"));
    // A database file that exists already.
    explicit LogDatabaseBuilder(const QString &path);
    ~LogDatabaseBuilder();
    LogDatabaseBuilder(const LogDatabaseBuilder &) = delete;
    LogDatabaseBuilder &operator=(const LogDatabaseBuilder &) = delete;

    // A LogHeader row; status 0 is a new log, 1 a protocol, a null QVariant none.
    LogDatabaseBuilder &log(const QString &siteId, const QString &siteName, const QVariant &status = 0,
                            const Fields &more = {});
    // A LogData row of the log siteId.
    LogDatabaseBuilder &line(const QString &recordId, const QString &siteId, const Fields &more = {});
    // LogData rows of the log siteId, each written "set|boiler|message|date|time"
    // (date yyyy-MM-dd, time HH:mm:ss); an empty part is an empty field, and
    // missing date and time parts are 2024-03-05 and 10:00:00. The records
    // are named prefix0, prefix1, ... and stored in one transaction.
    LogDatabaseBuilder &lines(const QString &siteId, const QStringList &lines, const QString &prefix = QStringLiteral("r"));
    // count LogData rows of the log siteId with only a message: messagePattern
    // with the row's number for %1, records named prefix0, prefix1, ...; one
    // transaction.
    LogDatabaseBuilder &messages(const QString &siteId, int count, const QString &messagePattern,
                                 const QString &prefix = QStringLiteral("r"));
    // A Programs row; status 1 locks it, and a null QVariant leaves a field empty.
    LogDatabaseBuilder &program(const QString &id, const QString &name, const QVariant &days, const QVariant &sequence,
                                const QVariant &status, const QVariant &endTemperature);
    // The rows that write adds, stored in one transaction: all or none.
    LogDatabaseBuilder &batch(const std::function<void(LogDatabaseBuilder &)> &write);
    // A row of any table (Programs, Settings, ScreedDetails).
    LogDatabaseBuilder &row(const core::schema::TableDef &table, const Fields &fields);

    const QString &path() const { return m_path; }

private:
    void append(const core::schema::TableDef &table, const QList<QVariant> &values);
    QList<QVariant> valuesOf(const core::schema::TableDef &table, const Fields &fields) const;

    QString m_path;
    platform::RegionalSettings m_settings;
    core::common::RegionalSettingsSource m_settingsSource;   // the table objects keep a reference to it
    std::unique_ptr<core::db::Connection> m_con;
    // Declared after the connection: they close before it.
    std::map<QString, std::unique_ptr<core::data::TableObject>> m_tables; // by table name, opened at their first row
};

} // namespace testsupport
