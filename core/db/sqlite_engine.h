// The local database file: SQLite behind the engine interface, opened only when the file exists and is whole.
#pragma once

#include "core/db/engine.h"

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace platform {
class FileClaim;
}

namespace core::db {

class SqliteEngine final : public Engine {
public:
    // Opens an existing, undamaged SQLite file (a missing file is never
    // created; a damaged one is never written into), or with Access::Create
    // makes a new, empty one where there is no file. Throws core::common::Error naming
    // the cause; DamagedFileError for a damaged file. walk: how many of its
    // pages the opening checks.
    SqliteEngine(const QString &path, Access access, int busyTimeout, PageWalk walk = PageWalk::Whole);
    ~SqliteEngine() override;
    SqliteEngine(const SqliteEngine &) = delete;
    SqliteEngine &operator=(const SqliteEngine &) = delete;

    Dialect dialect() const override { return Dialect::SQLite; }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    std::unique_ptr<EngineStatement> prepareAppend(const schema::TableDef &table) override;
    void executeScript(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // A transaction holds the write lock from its begin (BEGIN IMMEDIATE).
    void lockWriters() override {}
    QMap<QString, QString> columnsOf(const QString &table) override;
    void setLockTimeout(int milliseconds) override;

    void copyInto(const QString &target) override;
    // integrity_check (full) or quick_check.
    QStringList integrityProblems(bool full) override;
    // The file's change counter (data_version), which counts the commits of
    // other connections alone: a write of this one never reaches the others
    // by any other way, and needs no announcing.
    void watchOtherPrograms() override;
    bool changedByOthers() override;

private:
    void execute(const QString &sql);
    void checkIntegrity(PageWalk walk);
    void create(int busyTimeout);
    qint64 dataVersion();

    QString m_path;
    sqlite3 *m_db = nullptr;
    // Tells a restore in another program that the file is open here.
    std::unique_ptr<platform::FileClaim> m_claim;
    qint64 m_seenVersion = -1;   // the change counter at the last ask; -1 before the watch began
};

// The text of the connection's last error, naming the cause where SQLite's
// own text does not (a lock held by another program).
QString errorText(sqlite3 *db);

} // namespace core::db
