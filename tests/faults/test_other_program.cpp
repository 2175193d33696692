// Another program using the database file: a brief lock is waited for; a long one fails with its cause, loses nothing and leaves no transaction open.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <future>
#include <sqlite3.h>
#include <thread>

using testsupport::errorOf;
using testsupport::querySingle;

namespace {

// A second connection, as another program (a backup, a virus scanner, a
// database browser) would hold one.
class OtherProgram {
public:
    explicit OtherProgram(const QString &path) { sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr); }
    ~OtherProgram()
    {
        release();
        sqlite3_close(m_db);
    }
    // Reading: the file may be read but not written.
    void holdReadLock()
    {
        exec("BEGIN");
        exec("SELECT count(*) FROM LogHeader");
    }
    // Writing: the file may be neither read nor written.
    void holdWriteLock() { exec("BEGIN EXCLUSIVE"); }
    void release()
    {
        if (!sqlite3_get_autocommit(m_db))
            exec("COMMIT");
    }

private:
    void exec(const char *sql) { QCOMPARE(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK); }
    sqlite3 *m_db = nullptr;
};

} // namespace

class TestOtherProgram : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_logs;
    std::unique_ptr<core::data::TDM> m_dm;

    QString query(const char *sql) { return querySingle(m_path, QString::fromUtf8(sql)); }

private slots:
    void initTestCase()
    {
        m_logs = m_dir.filePath("logs");
        QDir().mkpath(m_logs);
        QFile log(m_logs + "/neu.csv");
        log.open(QIODevice::WriteOnly);
        log.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;18C\r\n25.05.2018;08:00;Ende\r\n");
    }

    void init()
    {
        m_dm.reset();
        QFile::remove(m_dir.filePath("TarvLogs.db"));
        m_path = testsupport::LogDatabaseBuilder(m_dir).log("h1", "Alt", 0).line("d1", "h1").path();
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->con.setBusyTimeout(200);
        m_dm->openDatabase(m_path);
        // The full check reads the file on a connection of its own; the other program's locks come after it.
        m_dm->awaitFullCheck();
    }

    // A reader holds the file while the import commits a file: the commit
    // cannot wait it out, is rolled back and named with the file, and every
    // later write reaches the file.
    void failedCommitIsRolledBackAndNamesTheFile()
    {
        OtherProgram other(m_path);
        other.holdReadLock();
        const QString error = errorOf([&] { core::import::runImport(*m_dm, core::import::importFolderOf(m_logs), {}); });
        QVERIFY2(error.contains("neu.csv") && error.contains("von einem anderen Programm benutzt"), qPrintable(error));
        QVERIFY(!m_dm->con.inTransaction());
        other.release();

        QCOMPARE(query("SELECT count(*) FROM LogHeader"), QStringLiteral("1"));
        QCOMPARE(m_dm->dbHeader.recordCount(), 1);   // the list shows no log that was never stored
        QCOMPARE(m_dm->dbData.recordCount(), 1);

        m_dm->dbHeader.edit();
        m_dm->dbHeader.setValue("site_name", "Süd");
        m_dm->dbHeader.post();
        QCOMPARE(errorOf([&] { core::import::runImport(*m_dm, core::import::importFolderOf(m_logs), {}); }), QStringLiteral("(no error)"));
        m_dm.reset();
        QCOMPARE(query("SELECT group_concat(coalesce(site_name, '-')) FROM LogHeader"), QStringLiteral("Süd,-"));
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("4"));
    }

    // A writer holds the file: reading fails, the table objects keep the rows
    // they had (a filter change keeps the previous condition), and work on
    // again once the lock is gone.
    void failedReadsKeepTheRows_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("settings filter") << 0;
        QTest::newRow("log list filter") << 1;
        QTest::newRow("refresh") << 2;
        QTest::newRow("post") << 3;
    }
    void failedReadsKeepTheRows()
    {
        QFETCH(int, operation);
        core::data::TableObject &table = operation == 0 ? m_dm->dbPostavke : m_dm->dbHeader;
        const int rows = table.recordCount();
        const QVariant first = table.valueAt(0, 0);
        OtherProgram other(m_path);
        other.holdWriteLock();
        const QString error = errorOf([&] {
            switch (operation) {
            case 0: table.setFilterSQL("setting_id='company.name'"); break;
            case 1: table.setFilterSQL("log_status=1"); break;
            case 2: table.refresh(); break;
            default:
                table.edit();
                table.setValue("site_name", "Neu");
                table.post();
            }
        });
        QVERIFY2(error.contains("von einem anderen Programm benutzt"), qPrintable(error));
        QCOMPARE(table.filterSQL(), QString());
        QCOMPARE(table.recordCount(), rows);
        QCOMPARE(table.currentIndex(), 0);
        QCOMPARE(table.valueAt(0, 0), first);
        QVERIFY(!m_dm->con.inTransaction());
        other.release();
        table.cancel();
        table.setFilterSQL(operation == 0 ? "setting_id='company.name'" : "log_status=0");
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(m_dm->dbData.recordCount(), 1);
    }

    // A lock of about a second (a backup reading the file) makes a write wait, not fail.
    void briefLockIsWaitedFor()
    {
        m_dm->con.setBusyTimeout(5000);
        std::promise<void> locked;
        std::thread holder([&] {
            OtherProgram other(m_path);
            other.holdWriteLock();
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        });
        locked.get_future().wait();
        QElapsedTimer waited;
        waited.start();
        m_dm->dbHeader.edit();
        m_dm->dbHeader.setValue("site_name", "Gewartet");
        const QString error = errorOf([&] { m_dm->dbHeader.post(); });
        holder.join();
        QCOMPARE(error, QStringLiteral("(no error)"));
        QVERIFY(waited.elapsed() >= 500);
        QCOMPARE(query("SELECT site_name FROM LogHeader"), QStringLiteral("Gewartet"));
    }
};

TARV_TEST_GUILESS_MAIN(TestOtherProgram)
#include "test_other_program.moc"
