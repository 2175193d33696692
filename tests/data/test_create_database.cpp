// Making a database file: the delivered Settings rows, whole or not at all, an existing file never touched.
#include "core/common/error.h"
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

// Tests of core::db::createDatabase; each test works in its own QTemporaryDir, so no test sees
// another's file.
class TestCreateDatabase : public QObject {
    Q_OBJECT

private:
    // Runs createDatabase and returns the text of the core::common::Error it throws, or an empty
    // string when the call returns normally; any other exception is not caught here.
    static QString createError(const QString &path)
    {
        try {
            core::db::createDatabase(path);
        } catch (const core::common::Error &e) {
            return e.text();
        }
        return {};
    }

private slots:
    void newFileHoldsTheCompanySettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TarvLogs.db"));
        core::db::createDatabase(path);
        // The file is first built under the path with a .tmp suffix, as the blocked case below
        // shows; success must leave none of it behind.
        QVERIFY(!QFile::exists(path + QStringLiteral(".tmp")));

        core::data::TDM dm;
        dm.openDatabase(path);
        QStringList rows;
        // Walks the settings table object from first to eof, so the expected list below gives the
        // delivered rows in the order the table object returns them.
        for (dm.dbPostavke.first(); !dm.dbPostavke.eof(); dm.dbPostavke.next())
            rows << dm.dbPostavke.text(QStringLiteral("setting_id")) + QLatin1Char('=') + dm.dbPostavke.text(QStringLiteral("settings_name"));
        QCOMPARE(rows, (QStringList{"company.name=Firmenname", "company.address=Adresse", "company.phone=Telefon",
                                    "company.email=E-Mail"}));
        // Empty values, not empty fields: the protocol prints them as they are.
        QCOMPARE(testsupport::querySingle(path, "select count(*) from Settings where settings_value = ''"), QStringLiteral("4"));
        // A new file holds settings only: no logs and no programs.
        QCOMPARE(dm.dbHeader.recordCount() + dm.dbPrograms.recordCount(), 0);
        // SQLite's automatic indexes, named sqlite_ and so on, are left out; the list is compared
        // as one string, so these indexes must come back in exactly this order.
        QCOMPARE(testsupport::querySingle(path, "select group_concat(name, ',') from sqlite_master where type = 'index' "
                                                "and name not like 'sqlite_%'"),
                 QStringLiteral("LogHeader_site_id,LogData_site_id,Programs_program_id,ProtocolIssues_site_id,ProtocolIssues_sha256,"
                                "CmReadings_site_id,LogRemarks_site_id,"
                                "CopyRecord_peer_id"));
    }

    void existingFileIsNeverTouched()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TarvLogs.db"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Content that is not a database at all; it must survive byte for byte.
            f.write("the user's logs");
        }
        // The refusal must come before anything is written, which the read below checks.
        QVERIFY(createError(path).contains(QStringLiteral("already exists")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("the user's logs"));
    }

    void failureLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("blocker");   // a folder in the way, made before the call
        QTest::newRow("folder missing") << QStringLiteral("missing/TarvLogs.db") << QString();
        // mkpath makes a folder named like the temporary file, with a child folder inside, so the
        // temporary file cannot be created at that path.
        QTest::newRow("temporary file blocked by a folder") << QStringLiteral("TarvLogs.db")
                                                           << QStringLiteral("TarvLogs.db.tmp");
    }

    void failureLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        if (!blocker.isEmpty())
            QVERIFY(QDir(dir.path()).mkpath(blocker + QStringLiteral("/inside")));
        const QString path = dir.filePath(name);
        const QString error = createError(path);
        // On failure QVERIFY2 prints the actual message, which must begin with the path exactly as
        // passed in.
        QVERIFY2(error.startsWith(QStringLiteral("Cannot create database file '%1'").arg(path)), qPrintable(error));
        // Neither case may leave a file at the final path.
        QVERIFY(!QFile::exists(path));
    }
};

TARV_TEST_GUILESS_MAIN(TestCreateDatabase)
#include "test_create_database.moc"
