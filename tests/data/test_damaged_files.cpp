// Damaged and mispaired database files: what the opening says, what is kept aside, what a write then does.
#include "core/common/error.h"
#include "core/localfile/backups.h"
#include "core/data/data_module.h"
#include "core/db/connection.h"
#include "core/db/sqlite_file_check.h"
#include "tests/support/fault_rows.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <sqlite3.h>

using testsupport::querySingle;

namespace {

constexpr int kLogs = 21;
constexpr int kLines = kLogs * 200;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A database with 21 logs of 200 lines each.
void fillWithLogs(const QString &db)
{
    testsupport::LogDatabaseBuilder(db).batch([](testsupport::LogDatabaseBuilder &logs) {
        for (int i = 0; i < kLogs; ++i)
            logs.log(QStringLiteral("h%1").arg(i), QStringLiteral("Baustelle %1").arg(i), 0);
        for (int i = 0; i < kLogs * 200; ++i)
            logs.line(QStringLiteral("d%1").arg(i), QStringLiteral("h%1").arg(i % kLogs),
                      {{"message", QStringLiteral("Meldung %1").arg(i)}});
    });
}

// The file and its journal as a crash in the middle of sql leaves them: the
// cache is small, so that the journal is written and synced before the
// changed pages reach the file.
std::pair<QByteArray, QByteArray> interruptedWrite(const QString &db, const char *sql)
{
    sqlite3 *con = nullptr;
    sqlite3_open_v2(db.toUtf8().constData(), &con, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(con, "PRAGMA cache_size=5; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(con, sql, nullptr, nullptr, nullptr);
    std::pair<QByteArray, QByteArray> image{readAll(db), readAll(db + "-journal")};
    sqlite3_exec(con, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(con);
    return image;
}

int linesIn(const QString &db)
{
    return querySingle(db, "SELECT count(*) FROM LogData").toInt();
}

using Damage = std::function<void(const QTemporaryDir &dir, const QString &db)>;

const QMap<QString, Damage> &damages()
{
    static const QMap<QString, Damage> d{
        // After a crash the user puts a backup copy in the folder; the
        // crashed write's journal, made on another state of the file, lies
        // beside it.
        {"journal of another file", [](const QTemporaryDir &dir, const QString &db) {
             const QString other = testsupport::makeDatabase(dir, "andere.db");
             const auto [file, journal] = interruptedWrite(other, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                                                                 " INSERT INTO LogData (record_id, message) SELECT 'x' || i, printf('%0100d', i) FROM n");
             QVERIFY(journal.size() > 0);
             fillWithLogs(db);
             writeFile(db + "-journal", journal);
         }},
        // The file's own journal of a write that a crash cut off.
        {"own journal of a cut-off write", [](const QTemporaryDir &, const QString &db) {
             fillWithLogs(db);
             const auto [file, journal] = interruptedWrite(db, "DELETE FROM LogData; DELETE FROM LogHeader;");
             QVERIFY(journal.size() > 0);
             writeFile(db, file);
             writeFile(db + "-journal", journal);
         }},
        // The last page torn: the file is 100 bytes short.
        {"torn last page", [](const QTemporaryDir &, const QString &db) {
             fillWithLogs(db);
             QFile f(db);
             QVERIFY(f.resize(f.size() - 100));
         }},
        // An index that no longer matches its table: only the full check compares them.
        {"index out of step with its table", [](const QTemporaryDir &, const QString &db) {
             fillWithLogs(db);
             testsupport::execSql(db, "PRAGMA writable_schema=ON;"
                                      "UPDATE sqlite_schema SET sql = 'CREATE INDEX LogData_site_id ON LogData(message)'"
                                      " WHERE name = 'LogData_site_id';");
         }},
        // A large file's pages are walked by the full check alone: a broken
        // chain of pages in a large value, far from what the start reads.
        {"broken page in a large file", [](const QTemporaryDir &, const QString &db) {
             fillWithLogs(db);
             testsupport::execSql(db, "CREATE TABLE Padding (b BLOB); INSERT INTO Padding VALUES (zeroblob(40000000))");
             const qint64 pageSize = querySingle(db, "PRAGMA page_size").toLongLong();
             QFile f(db);
             QVERIFY(f.open(QIODevice::ReadWrite));
             QVERIFY(f.size() > 32 * 1024 * 1024);
             // An overflow page begins with the number of the next one.
             QVERIFY(f.seek(f.size() / pageSize / 2 * pageSize));
             f.write(QByteArray(4, '\xff'));
         }},
        {"zero-length file", [](const QTemporaryDir &, const QString &db) { writeFile(db, QByteArray()); }},
        // The usual end of an interrupted copy: the file stops after some whole pages.
        {"cut by whole pages", [](const QTemporaryDir &, const QString &db) {
             fillWithLogs(db);
             const int pageSize = querySingle(db, "PRAGMA page_size").toInt();
             QFile f(db);
             QVERIFY(f.resize((f.size() / pageSize / 2) * pageSize));
         }},
    };
    return d;
}

} // namespace

class TestDamagedFiles : public QObject {
    Q_OBJECT

private slots:
    void eachFileIsToldAndNothingIsLost_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("openError");    // empty: the file opens
        QTest::addColumn<QString>("notice");       // what the start tells besides
        QTest::addColumn<QString>("writeError");   // empty: a write is stored
        QTest::addColumn<int>("linesAfter");       // -1: whatever SQLite leaves
        QTest::addColumn<bool>("setAside");        // the file and its journal copied aside
        QTest::addColumn<int>("linesInCopy");      // in the file's copy read alone; -1: not checked
        // SQLite cannot tell a journal of another file from the file's own:
        // it plays it back, and what the user needs is the copy.
        QTest::newRow("journal of another file") << "journal of another file" << "" << "Journal" << "" << -1 << true << kLines;
        // The copy alone is the file as the crash left it; its own journal makes it whole.
        QTest::newRow("own journal of a cut-off write") << "own journal of a cut-off write" << "" << "Journal" << "" << kLines << true << -1;
        QTest::newRow("torn last page") << "torn last page" << "beschädigt" << "" << "" << -1 << false << -1;
        QTest::newRow("index out of step") << "index out of step with its table" << "" << "" << "beschädigt" << kLines << false << -1;
        // It opens, so that the list shows at once; the full check refuses the write.
        QTest::newRow("broken page in a large file") << "broken page in a large file" << "" << "" << "beschädigt" << -1 << false << -1;
        QTest::newRow("zero-length file") << "zero-length file" << "ist leer: sie ist keine Datenbank" << "" << "" << -1 << false << -1;
        QTest::newRow("cut by whole pages") << "cut by whole pages" << "Sicherung" << "" << "" << -1 << false << -1;
    }

    void eachFileIsToldAndNothingIsLost()
    {
        QFETCH(QString, damage);
        QFETCH(QString, openError);
        QFETCH(QString, notice);
        QFETCH(QString, writeError);
        QFETCH(int, linesAfter);
        QFETCH(bool, setAside);
        QFETCH(int, linesInCopy);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        damages().value(damage)(dir, db);
        const QByteArray before = readAll(db);

        core::data::TDM dm;
        QStringList notices;
        dm.setNoticeHandler([&](const QString &text) { notices << text; });
        const QString error = testsupport::errorOf([&] { dm.openDatabase(db); });
        if (openError.isEmpty())
            QCOMPARE(error, QStringLiteral("(no error)"));
        else
            QVERIFY2(error.contains(openError) && error.contains(QDir::toNativeSeparators(db)), qPrintable(error));

        QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
        if (setAside) {
            QVERIFY2(notices.value(0).contains(notice), qPrintable(notices.value(0)));
            const QStringList copies = QDir(core::localfile::backupFolderOf(db)).entryList({"*-vorgefunden.*"}, QDir::Files);
            QCOMPARE(copies.size(), 2);
            const QString fileCopy = core::localfile::backupFolderOf(db) + "/" + copies.filter(".db").value(0);
            QVERIFY2(notices.value(0).contains(QDir::toNativeSeparators(fileCopy)), qPrintable(notices.value(0)));
            QCOMPARE(readAll(core::localfile::backupFolderOf(db) + "/" + copies.filter(".journal").value(0)).left(8),
                     QByteArray::fromHex("d9d505f920a163d7"));
            // The copy, read alone, is the file as it lay there.
            if (linesInCopy >= 0)
                QCOMPARE(linesIn(fileCopy), linesInCopy);
        }
        if (!error.startsWith("(no error)")) {
            QCOMPARE(readAll(db), before);
            return;
        }
        if (linesAfter >= 0)
            QCOMPARE(linesIn(db), linesAfter);

        const QString write = testsupport::errorOf([&] {
            dm.dbPrograms.append();
            dm.dbPrograms.setValue("program_id", "p1");
            dm.dbPrograms.post();
        });
        if (writeError.isEmpty()) {
            QCOMPARE(write, QStringLiteral("(no error)"));
            return;
        }
        QVERIFY2(write.contains(writeError) && write.contains("Sicherung"), qPrintable(write));
        dm.dbPrograms.cancel();
        QCOMPARE(readAll(db), before);
        QCOMPARE(core::localfile::backupsOf(db), QStringList());
    }

    // Damage in an index alone keeps every row: the message offers the repair,
    // which backs the file up first, rebuilds the indexes, and writes work again.
    void damageInAnIndexAloneIsRepaired()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        damages().value("index out of step with its table")(dir, db);
        {
            core::data::TDM dm;
            dm.openDatabase(db);
            const QString refused = testsupport::errorOf([&] { dm.awaitFullCheck(); });
            QVERIFY2(refused.contains("tarvlog repair") && refused.contains(QDir::toNativeSeparators(db)), qPrintable(refused));
            const QString backup = dm.repairIndexes();
            QCOMPARE(linesIn(backup), kLines);
            dm.dbPrograms.append();
            dm.dbPrograms.setValue("program_id", "p1");
            dm.dbPrograms.post();
        }
        QCOMPARE(querySingle(db, "PRAGMA integrity_check"), QStringLiteral("ok"));
        QCOMPARE(linesIn(db), kLines);
        QCOMPARE(querySingle(db, "SELECT count(*) FROM Programs WHERE program_id = 'p1'"), QStringLiteral("1"));
    }

    // The repair with a read, write, sync or lock failing at each call in turn: the rows are never
    // touched, no transaction stays open, the file is repaired or stays as damaged as it was, a
    // repair told as done is done, and every backup holds the rows.
    void theRepairUnderEveryFault_data() { faultvfs::addFaultRows(); }

    void theRepairUnderEveryFault()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        faultvfs::install();
        QTemporaryDir dir;
        // Small, so that the calls of a repair are few: two logs of three lines.
        const QString damaged = testsupport::makeDatabase(dir, "vorlage.db");
        {
            testsupport::LogDatabaseBuilder builder(damaged);
            builder.log("h1", "Alpha", 0).log("h2", "Beta", 0);
            for (int i = 0; i < 6; ++i)
                builder.line(QStringLiteral("d%1").arg(i), QStringLiteral("h%1").arg(1 + i % 2), {{"message", QStringLiteral("m%1").arg(i)}});
        }
        testsupport::execSql(damaged, "PRAGMA writable_schema=ON;"
                                      "UPDATE sqlite_schema SET sql = 'CREATE INDEX LogData_site_id ON LogData(message)'"
                                      " WHERE name = 'LogData_site_id';");
        const auto rowsIn = [](const QString &db) {
            return querySingle(db, "SELECT group_concat(record_id || '|' || site_id || '|' || message, ';')"
                                   " FROM (SELECT * FROM LogData ORDER BY rowid)");
        };
        const QString rows = rowsIn(damaged);
        QVERIFY(querySingle(damaged, "PRAGMA integrity_check") != QLatin1String("ok"));

        const QString db = dir.filePath("TarvLogs.db");
        for (int n = 1;; ++n) {
            QVERIFY2(n < 2000, "the repair never runs clean");
            QFile::remove(db);
            QFile::remove(db + "-journal");
            QDir(core::localfile::backupFolderOf(db)).removeRecursively();
            QVERIFY(QFile::copy(damaged, db));
            QString error;
            {
                core::data::TDM dm;
                dm.openDatabase(db);
                QVERIFY(testsupport::errorOf([&] { dm.awaitFullCheck(); }).contains("tarvlog repair"));
                faultvfs::arm(faultvfs::Kind(kind), n, code);
                error = testsupport::errorOf([&] { dm.repairIndexes(); });
                faultvfs::disarm();
                QVERIFY2(dm.con.isOpen() && !dm.con.inTransaction(), qPrintable(QStringLiteral("call %1: transaction left open").arg(n)));
            }
            const QString where = QStringLiteral("call %1 (%2)").arg(n).arg(error);
            QVERIFY(QFile::exists(db));
            QVERIFY2(rowsIn(db) == rows, qPrintable("the rows changed: " + where));
            const QString integrity = querySingle(db, "PRAGMA integrity_check");
            if (error == QLatin1String("(no error)"))
                QVERIFY2(integrity == QLatin1String("ok"), qPrintable("told as repaired, but: " + integrity));
            else
                QVERIFY2(integrity == QLatin1String("ok") || integrity.contains("LogData_site_id"), qPrintable(integrity + ": " + where));
            const QDir backups(core::localfile::backupFolderOf(db));
            for (const QString &name : backups.entryList(QDir::Files)) {
                QVERIFY2(name.endsWith(".db"), qPrintable("a temporary file stayed: " + name + ": " + where));
                QVERIFY2(rowsIn(backups.filePath(name)) == rows, qPrintable(name + " does not hold the rows: " + where));
            }
            if (!faultvfs::fired()) {
                QCOMPARE(error, QStringLiteral("(no error)"));
                break;
            }
        }
    }

    // A read that fails while a whole file is checked is the disk's fault: neither the check at
    // opening nor the full check calls the file damaged, whichever read fails.
    void aFailedReadIsNotDamage()
    {
        faultvfs::install();
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        fillWithLogs(db);
        for (int n = 1;; ++n) {
            QVERIFY2(n < 2000, "the checks never run clean");
            faultvfs::arm(faultvfs::Kind::Read, n, SQLITE_IOERR_READ);
            const std::optional<QStringList> problems = core::db::FileIntegrityCheck(db).run();
            faultvfs::disarm();
            QVERIFY2(!problems || problems->isEmpty(), qPrintable(QStringLiteral("read %1: %2").arg(n).arg(problems->join("; "))));
            faultvfs::arm(faultvfs::Kind::Read, n, SQLITE_IOERR_READ);
            const QString error = testsupport::errorOf([&] {
                core::db::Connection con;
                con.setDatabase(db);
                con.open();
            });
            faultvfs::disarm();
            if (!faultvfs::fired())
                break;
            QVERIFY2(!error.contains("beschädigt") && !error.contains("Sicherung"),
                     qPrintable(QStringLiteral("read %1: %2").arg(n).arg(error)));
        }
        QCOMPARE(core::db::FileIntegrityCheck(db).run(), std::optional<QStringList>(QStringList()));
    }

    // The full check reads the whole file beside the program: while the
    // program's statements step, it waits, and finishes once they are still;
    // hurried (a write waits for it), it no longer waits.
    void theFullCheckWaitsWhileTheProgramReads()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // Enough indexed rows that the check alone takes several times the reads below.
        testsupport::execSql(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400000)"
                                 " INSERT INTO LogData (record_id, site_id, message) SELECT 'r' || i, 's' || (i % 50), 'Meldung' FROM n");
        core::db::Connection con;
        con.setDatabase(db);
        con.open();
        core::db::Statement read(con, QStringLiteral("SELECT message FROM LogData WHERE site_id = 's7' LIMIT 3"));
        const auto readFor = [&read](const std::function<bool()> &until) {
            while (!until()) {
                read.reset();
                while (read.step()) {
                }
            }
        };
        for (const bool hurried : {false, true}) {
            core::db::FileIntegrityCheck check(db);
            std::optional<QStringList> answer;
            std::atomic<bool> done{false};
            std::unique_ptr<QThread> thread(QThread::create([&] {
                answer = check.run();
                done = true;
            }));
            thread->start();
            QElapsedTimer reading;
            reading.start();
            if (hurried) {
                check.hurry();
                readFor([&] { return done.load() || reading.hasExpired(120000); });
                QVERIFY2(done, "a hurried check waited for the reads");
            } else {
                readFor([&] { return done.load() || reading.hasExpired(100); });
                QVERIFY2(!done, "the check ran while the program read");
            }
            QVERIFY(thread->wait(120000));
            QCOMPARE(answer, std::optional<QStringList>(QStringList()));
        }
    }

    // Another program holds the file: the message is the program's own, in German.
    void aLockedFileIsToldInGerman()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        sqlite3 *other = nullptr;
        sqlite3_open_v2(db.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        core::data::TDM dm;
        dm.con.setBusyTimeout(100);
        const QString error = testsupport::errorOf([&] { dm.openDatabase(db); });
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY2(error.contains("von einem anderen Programm benutzt") && !error.contains("database is locked"), qPrintable(error));
    }
};

TARV_TEST_GUILESS_MAIN(TestDamagedFiles)
#include "test_damaged_files.moc"
