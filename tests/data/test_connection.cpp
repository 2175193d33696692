// Opening the database: existing files only, the schema check, clear causes, nothing created or changed.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// Each test opens a database file through core::data::TDM and checks either what it then holds or
// the German cause of its failure.
class TestConnection : public QObject {
    Q_OBJECT

private:
    // Returns the text of the core::common::Error that openDatabase throws, or an empty string
    // when the file opens; any other exception passes through to the test.
    static QString openError(const QString &path)
    {
        core::data::TDM dm;
        try {
            dm.openDatabase(path);
        } catch (const core::common::Error &e) {
            return e.text();
        }
        return {};
    }

    // SHA-256 of the file's whole content, taken before and after a failed open to show that
    // opening changed no byte.
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private slots:
    void deliveredSchemaOpens()
    {
        QTemporaryDir dir;
        const QString path = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(path);
        // The delivered schema yields four Settings rows, read here through dbPostavke.
        QCOMPARE(dm.dbPostavke.recordCount(), 4);
        QVERIFY(dm.dbHeader.isActive() && dm.dbData.isActive() && dm.dbPrograms.isActive());
        // The label is compared exactly, including its leading space.
        QCOMPARE(dm.dbData.field("boiler_temp").displayLabel(), QStringLiteral(" Kesseltemperatur (°C)"));
    }

    void missingFileIsNeverCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TarvLogs.db"));
        // The cause names the file in the platform's native separators, and the check after it
        // shows the failed open left no file behind.
        QVERIFY(openError(path).contains(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(path));
    }

    void badFilesFailWithTheirCause_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing table") << "DROP TABLE Programs;" << "Die Tabelle „Programs“ fehlt";
        QTest::newRow("missing field") << "ALTER TABLE LogData DROP COLUMN log_time;" << "Das Feld „log_time“ fehlt in der Tabelle „LogData“";
        // The old table is kept under another name and a new one is built with the same fields,
        // one with a different declared type, so only the field-type check can fail and its
        // message names that field.
        QTest::newRow("text read as long text")
            << "ALTER TABLE Settings RENAME TO S; CREATE TABLE Settings (setting_id VARCHAR(50), settings_name TEXT, settings_order INTEGER, settings_value VARCHAR(1200));"
            << "Das Feld „settings_name“ der Tabelle „Settings“";
        QTest::newRow("text shorter than its size")
            << "ALTER TABLE Programs RENAME TO P; CREATE TABLE Programs (program_id VARCHAR(128), program_name VARCHAR(20), days INTEGER, sequence VARCHAR(500), program_status INTEGER, end_temperature INTEGER);"
            << "Das Feld „program_name“ der Tabelle „Programs“";
    }

    void badFilesFailWithTheirCause()
    {
        QFETCH(QString, sql);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = testsupport::makeDatabase(dir);
        testsupport::execSql(path, sql);
        const QByteArray before = digest(path);
        // openError runs a second time only to print the message when the check fails.
        QVERIFY2(openError(path).contains(cause), qPrintable(openError(path)));
        QCOMPARE(digest(path), before);
    }

    // The tables opened before the failing one stay open, with their rows.
    void tablesBeforeAFailureStayOpen_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("open");
        // Tables open in the order Settings, LogHeader, LogData, Programs, so dropping one leaves
        // exactly those before it open: none when Settings itself is missing.
        QTest::newRow("Programs missing") << "Programs" << "Settings LogHeader LogData";
        QTest::newRow("LogHeader missing") << "LogHeader" << "Settings";
        QTest::newRow("Settings missing") << "Settings" << "";
    }

    void tablesBeforeAFailureStayOpen()
    {
        QFETCH(QString, table);
        QFETCH(QString, open);
        QTemporaryDir dir;
        const QString path = testsupport::makeDatabase(dir);
        testsupport::execSql(path, QStringLiteral("DROP TABLE %1;").arg(table));
        core::data::TDM dm;
        QString error;
        try {
            dm.openDatabase(path);
        } catch (const core::common::Error &e) {
            error = e.text();
        }
        QCOMPARE(error, QStringLiteral("Die Tabelle „%1“ fehlt in der Datenbank.").arg(table));
        QStringList opened;
        // Walks the tables in opening order so the joined names match the expected column.
        for (const core::data::TableObject *t : {&dm.dbPostavke, &dm.dbHeader, &dm.dbData, &dm.dbPrograms}) {
            if (t->isActive())
                opened << t->definition().name;
        }
        QCOMPARE(opened.join(QLatin1Char(' ')), open);
        if (dm.dbPostavke.isActive())
            QCOMPARE(dm.dbPostavke.recordCount(), 4);
    }

    void notADatabase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TarvLogs.db"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // 4096 bytes of 'x' fill one whole page of non-database content.
        f.write(QByteArray(4096, 'x'));
        f.close();
        QVERIFY(openError(path).contains(QStringLiteral("keine Datenbank")));
        // The size stays 4096: a rejected file is neither truncated nor rewritten.
        QCOMPARE(QFileInfo(path).size(), 4096);
    }

    void readOnlyFile()
    {
        QTemporaryDir dir;
        const QString path = testsupport::makeDatabase(dir);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        // Root writes read-only files all the same (also through Wine); an immutable file it cannot.
        const bool immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        // Without the flag, a file that still opens for writing proves the user ignores read-only
        // permissions, so the expected refusal cannot occur.
        if (!immutable && QFile(path).open(QIODevice::ReadWrite))
            QSKIP("running as a user that may write read-only files (root, also through Wine), without chattr");
        const QString error = openError(path);
        // The flag is cleared before the check, so a failing QVERIFY still leaves a file the
        // temporary folder can delete.
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        QVERIFY2(error.contains(QStringLiteral("schreibgeschützt")), qPrintable(error));
    }
};

TARV_TEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
