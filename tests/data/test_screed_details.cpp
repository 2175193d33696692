// The screed details table: made in a file that lacks it, left out where it cannot be, following the current log, deleted with it.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using core::data::TDM;
namespace fields = core::schema::fields;

namespace {

// A file as delivered (no screed details table) with two logs.
QString twoLogs(const QTemporaryDir &dir)
{
    const QString path = testsupport::LogDatabaseBuilder(dir)
                             .log("h1", "Alpha", 0)
                             .log("h2", "Beta", 1)
                             .line("d1", "h1", {{"message", "a"}})
                             .line("d2", "h2", {{"message", "b"}})
                             .path();
    testsupport::execSql(path, "DROP TABLE ScreedDetails;");
    return path;
}

QString screedRows(const QString &path)
{
    return testsupport::queryColumn(path, "SELECT site_id || ':' || coalesce(screed_type, '') FROM ScreedDetails ORDER BY site_id")
        .join(QLatin1Char(','));
}

} // namespace

class TestScreedDetails : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        faultvfs::install();
    }

    // A file without the table gets it; the screed details follow the current
    // log, and a new row takes its site_id.
    void madeWhenMissingAndFollowingTheLog()
    {
        QTemporaryDir dir;
        const QString path = twoLogs(dir);
        TDM dm;
        dm.openDatabase(path);
        QVERIFY(dm.dbScreed.isActive());
        QCOMPARE(dm.screedUnavailable(), QString());
        QCOMPARE(dm.dbHeader.recordCount(), 2);

        QVERIFY(dm.dbHeader.locate(fields::site_id, "h2"));
        QVERIFY(dm.dbScreed.isEmpty());
        dm.dbScreed.edit();   // on no rows: a new row
        QCOMPARE(dm.dbScreed.state(), core::data::TableObject::State::Insert);
        dm.dbScreed.setValue(fields::screed_type, "Zementestrich");
        dm.dbScreed.setText(fields::cm_date, "04.03.2024");
        dm.dbScreed.post();
        QCOMPARE(screedRows(path), QStringLiteral("h2:Zementestrich"));

        dm.dbHeader.first();
        QVERIFY(dm.dbScreed.isEmpty());
        QVERIFY(dm.dbHeader.locate(fields::site_id, "h2"));
        QCOMPARE(dm.dbScreed.text(fields::cm_date), QStringLiteral("04.03.2024"));

        // Opened again, the file keeps its table as it is.
        TDM again;
        again.openDatabase(path);
        QVERIFY(again.dbScreed.isActive());
        QCOMPARE(screedRows(path), QStringLiteral("h2:Zementestrich"));
    }

    // Where the table cannot be made or used, the logs are listed all the
    // same and the reason is kept for the protocol editor.
    void aFileThatCannotTakeThemStillLists_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("writeFault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a table of that name with other columns")
            << "CREATE TABLE ScreedDetails (x INTEGER);" << 0 << "Das Feld „site_id“ fehlt in der Tabelle „ScreedDetails“.";
        QTest::newRow("writing the table fails") << QString() << 1 << "disk I/O error";
        QTest::newRow("the disk is full") << QString() << -1 << "Der Datenträger ist voll.";
    }

    void aFileThatCannotTakeThemStillLists()
    {
        QFETCH(QString, sql);
        QFETCH(int, writeFault);
        QFETCH(QString, reason);
        if (testsupport::onServer())
            QSKIP("A file that cannot take the table (the disk's faults, a read-only file) is a local file's.");
        QTemporaryDir dir;
        const QString path = twoLogs(dir);
        if (!sql.isEmpty())
            testsupport::execSql(path, sql);
        TDM dm;
        // The day's backup is there already, so that the fault strikes the table's making.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Sicherung")));
        QVERIFY(QFile(dir.filePath(QStringLiteral("Sicherung/TarvLogs-20240304-070000.db"))).open(QIODevice::WriteOnly));
        dm.setClock([] { return QDateTime(QDate(2024, 3, 4), QTime(8, 0)); });
        if (writeFault != 0)
            faultvfs::arm(faultvfs::Kind::Write, 1, writeFault > 0 ? SQLITE_IOERR_WRITE : SQLITE_FULL);
        dm.openDatabase(path);
        faultvfs::disarm();
        QVERIFY2(dm.screedUnavailable().contains(reason), qPrintable(dm.screedUnavailable()));
        QVERIFY(!dm.dbScreed.isActive());
        QVERIFY(!dm.con.inTransaction());
        QCOMPARE(dm.dbHeader.recordCount(), 2);
        QCOMPARE(dm.dbData.recordCount(), 1);
        dm.dbHeader.next();
        QCOMPARE(dm.dbData.valueAt(0, dm.dbData.fieldIndex(fields::message)).toString(), QStringLiteral("b"));
        // A log is deleted without them.
        dm.deleteCurrentLog();
        QCOMPARE(testsupport::querySingle(path, "SELECT count(*) FROM LogHeader"), QStringLiteral("1"));
    }

    // "Protokoll löschen" takes the log's screed details with it, and only those.
    void deletedWithTheirLog()
    {
        QTemporaryDir dir;
        const QString path = twoLogs(dir);
        {
            TDM dm;
            dm.openDatabase(path);
        }
        testsupport::LogDatabaseBuilder(path)
            .row(core::schema::screedDetails(), {{"site_id", "h1"}, {"screed_type", "Anhydrit"}})
            .row(core::schema::screedDetails(), {{"site_id", "h2"}, {"screed_type", "Zement"}});
        TDM dm;
        dm.openDatabase(path);
        QVERIFY(dm.dbHeader.locate(fields::site_id, "h1"));
        QCOMPARE(dm.dbScreed.text(fields::screed_type), QStringLiteral("Anhydrit"));
        dm.deleteCurrentLog();
        QCOMPARE(screedRows(path), QStringLiteral("h2:Zement"));
        QCOMPARE(dm.dbHeader.text(fields::site_id), QStringLiteral("h2"));
        QCOMPARE(dm.dbScreed.text(fields::screed_type), QStringLiteral("Zement"));
    }
};

TARV_TEST_GUILESS_MAIN(TestScreedDetails)
#include "test_screed_details.moc"
