// The device log file reader: kinds of line, conversions, stored values and what survives a failure.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/import/log_file_reader.h"
#include "tests/support/test_support.h"
#include "tests/import/log_lines.h"
#include "tests/support/log_summary.h"
#include "tests/support/test_main.h"

#include <QTest>

#ifdef Q_OS_WIN
#include "platform/system_message.h"
#include <windows.h>
#endif

namespace {

using testimport::endLine;
using testimport::header;
using testimport::logFile;

// A D row from logSummary reads date|time|set temperature|boiler temperature|message, so a message
// line leaves both temperatures empty.
const QString startRow = QStringLiteral("D 24.05.2018|14:30:00|||Start");
const QString endRow = QStringLiteral("D 25.05.2018|08:00:00|||Ende");
// openLog and closedLog differ only in the last field, the end date. It stays empty when the end
// line is missing or fails.
const QString openLog = QStringLiteral("H SN-4711|24.05.2018|Estrich 7|0|");
const QString closedLog = QStringLiteral("H SN-4711|24.05.2018|Estrich 7|0|25.05.2018");

// Imports text into a fresh database; returns the failure's text (empty when none).
QString importInto(const QString &dbPath, const QString &text)
{
    // Each call uses a new data module on the given database file. Only core::common::Error is
    // caught; any other exception leaves the test.
    core::data::TDM dm;
    dm.openDatabase(dbPath);
    // Returning the error text instead of rethrowing lets one data row state both the expected
    // failure and what was stored before it.
    try {
        core::import::importLogText(dm, text);
    } catch (const core::common::Error &e) {
        return e.text();
    }
    return QString();
}

} // namespace

class TestLogReader : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the text, the rows logSummary must show after the import, and the expected
    // error text, which is empty when the import succeeds.
    void files_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("error");
        const QString sample = QStringLiteral("24.05.2018;14:31;20C;18C");
        const QString sampleRow = QStringLiteral("D 24.05.2018|14:31:00|20|18|");

        QTest::newRow("two lines") << logFile({header, endLine}) << QStringList{closedLog, startRow, endRow} << "";
        QTest::newRow("entry lines")
            << logFile({header, sample, "24.05.2018;15:00;Heizen", endLine})
            << QStringList{closedLog, startRow, sampleRow, "D 24.05.2018|15:00:00|||Heizen", endRow} << "";
        QTest::newRow("one final break reads the same")
            << logFile({header, endLine}) + "\r\n" << QStringList{closedLog, startRow, endRow} << "";
        QTest::newRow("LF breaks") << header + "\n" + endLine << QStringList{closedLog, startRow, endRow} << "";
        // The second trailing break makes an empty end line that fails at field 0. The sample
        // stays stored, but the header keeps no end date.
        QTest::newRow("two final breaks: empty end line")
            << logFile({header, sample}) + "\r\n\r\n" << QStringList{openLog, startRow, sampleRow}
            << "List index out of bounds (0)";
        QTest::newRow("empty entry line")
            << logFile({header, sample, "", endLine}) << QStringList{openLog, startRow, sampleRow}
            << "List index out of bounds (0)";
        QTest::newRow("surplus fields ignored")
            << logFile({header + ";x;y", sample + ";z", endLine + ";w"}) << QStringList{closedLog, startRow, sampleRow, endRow} << "";
        QTest::newRow("quoted field with separator")
            << logFile({header, "24.05.2018;15:00;\"a;b\"", endLine})
            << QStringList{closedLog, startRow, "D 24.05.2018|15:00:00|||a;b", endRow} << "";
        QTest::newRow("two quotes: empty message")
            << logFile({header, "24.05.2018;15:00;\"\"", endLine})
            << QStringList{closedLog, startRow, "D 24.05.2018|15:00:00|||", endRow} << "";
        // An empty file stores nothing and raises no error.
        QTest::newRow("empty file") << "" << QStringList{} << "";
        QTest::newRow("one line: header only, no end date") << header << QStringList{openLog, startRow} << "";
        // The stored text is cut as in parsing: 30 Ss to 20, and 140 Ps and 200 Ms to 128.
        QTest::newRow("text cut to field size")
            << logFile({QString(30, 'S') + ";24.05.2018;14:30;" + QString(140, 'P') + ";" + QString(200, 'M'), endLine})
            << QStringList{"H " + QString(20, 'S') + "|24.05.2018|" + QString(128, 'P') + "|0|25.05.2018",
                           "D 24.05.2018|14:30:00|||" + QString(128, 'M'), endRow}
            << "";
        // Times with seconds keep them, and the two-digit year is stored as a four-digit one.
        QTest::newRow("seconds and two-digit year")
            << logFile({"SN;24.05.18;14:30:15;P;S", "25.05.18;08:00:05;E"})
            << QStringList{"H SN|24.05.2018|P|0|25.05.2018", "D 24.05.2018|14:30:15|||S", "D 25.05.2018|08:00:05|||E"} << "";

        // Failures in the header line.
        QTest::newRow("header of three fields: nothing stored")
            << logFile({"SN;24.05.2018;14:30", endLine}) << QStringList{} << "List index out of bounds (3)";
        // The header row is stored before field 4 fails, so it stays without start row or end
        // date.
        QTest::newRow("header of four fields: header row stored")
            << logFile({"SN;24.05.2018;14:30;P", endLine}) << QStringList{"H SN|24.05.2018|P|0|"}
            << "List index out of bounds (4)";
        QTest::newRow("header start date")
            << logFile({"SN;2018-05-24;14:30;P;S", endLine}) << QStringList{} << "'2018-05-24' is not a valid date";
        QTest::newRow("header start time")
            << logFile({"SN;24.05.2018;25:00;P;S", endLine}) << QStringList{"H SN|24.05.2018|P|0|"}
            << "'25:00' is not a valid time";
        QTest::newRow("empty header line") << logFile({"", endLine}) << QStringList{} << "List index out of bounds (0)";

        // Failures in an entry line keep the lines before it.
        QTest::newRow("entry date")
            << logFile({header, sample, "31.02.2018;14:32;20C;18C", endLine}) << QStringList{openLog, startRow, sampleRow}
            << "'31.02.2018' is not a valid date";
        QTest::newRow("entry time")
            << logFile({header, "24.05.2018;14.32;20C;18C", endLine}) << QStringList{openLog, startRow}
            << "'14.32' is not a valid time";
        // A sample without field 3 fails, and only the header and start rows remain.
        QTest::newRow("sample without boiler temperature")
            << logFile({header, "24.05.2018;14:31;20C", endLine}) << QStringList{openLog, startRow}
            << "List index out of bounds (3)";
        QTest::newRow("boiler temperature not an integer")
            << logFile({header, "24.05.2018;14:31;20C;18.5C", endLine}) << QStringList{openLog, startRow}
            << "'18.5' is not a valid integer value for field ' Kesseltemperatur (°C)'";
        QTest::newRow("entry of two fields")
            << logFile({header, "24.05.2018;14:31", endLine}) << QStringList{openLog, startRow}
            << "List index out of bounds (2)";

        // Failures in the end line: the lines stay, the end date is missing.
        QTest::newRow("end date")
            << logFile({header, sample, "xx;08:00;Ende"}) << QStringList{openLog, startRow, sampleRow}
            << "'xx' is not a valid date";
        QTest::newRow("end line without message")
            << logFile({header, "25.05.2018;08:00"}) << QStringList{openLog, startRow} << "List index out of bounds (2)";
    }
    // Each row gets its own temporary directory and database, so stored rows from one row never
    // count in another.
    void files()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, stored);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // The error is checked before the stored rows, so a wrong failure is reported as such and
        // not as a row mismatch.
        QCOMPARE(importInto(db, text), error);
        QCOMPARE(testimport::logSummary(db), stored);
    }

    // Field 2 decides between a sample and a message: every capital C is
    // removed and the rest must be an integer.
    void sampleOrMessage_data()
    {
        QTest::addColumn<QString>("field2");
        QTest::addColumn<QString>("field3");
        QTest::addColumn<QString>("row");   // set|boiler|message
        QTest::newRow("20C 18C") << "20C" << "18C" << "20|18|";
        QTest::newRow("20 18") << "20" << "18" << "20|18|";
        QTest::newRow("degree sign: message") << "20°C" << "18C" << "||20°C";
        QTest::newRow("small c: message") << "20c" << "18C" << "||20c";
        // A blank before the digits still gives an integer, but a blank after the digits or after
        // the C turns field 2 into a message.
        QTest::newRow("blank before digits") << " 20C" << "18C" << "20|18|";
        QTest::newRow("blank after digits: message") << "20 C" << "18C" << "||20 C";
        QTest::newRow("blank after C: message") << "20C " << "18C" << "||20C ";
        QTest::newRow("negative") << "-5C" << "18C" << "-5|18|";
        QTest::newRow("empty boiler temperature") << "20C" << "" << "20||";
        QTest::newRow("boiler temperature of C only") << "20C" << "C" << "20||";
        QTest::newRow("C only: message") << "C" << "18C" << "||C";
        // An empty field 2 is no integer, so the row holds an empty message and no temperatures.
        QTest::newRow("empty field 2: message") << "" << "18C" << "||";
        QTest::newRow("word: message") << "Heizen" << "x" << "||Heizen";
        QTest::newRow("C inside the digits") << "2C0" << "1C8" << "20|18|";
    }
    void sampleOrMessage()
    {
        QFETCH(QString, field2);
        QFETCH(QString, field3);
        QFETCH(QString, row);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        // Every case must import without error, because only field 2 and field 3 vary and all of
        // them are accepted as a sample or a message.
        QCOMPARE(importInto(db, logFile({header, "24.05.2018;14:31;" + field2 + ";" + field3, endLine})), QString());
        // Index 0 is the header and index 1 the start row, so index 2 is the entry line built from
        // field2 and field3.
        QCOMPARE(testimport::logSummary(db).value(2), "D 24.05.2018|14:31:00|" + row);
    }

    // The run stops at a failure with the row being filled discarded: a later
    // append on the same table object must not store it.
    void failedRowIsDiscarded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("headerFails");
        // headerFails picks the table that the later append goes to. It is the header table when
        // the header line fails and the line table otherwise.
        QTest::newRow("header row") << logFile({"SN;24.05.2018;14:30", endLine}) << true;
        QTest::newRow("entry row") << logFile({header, "24.05.2018;99:00;20C;18C", endLine}) << false;
        QTest::newRow("end row") << logFile({header, "25.05.2018;08:00"}) << false;
    }
    void failedRowIsDiscarded()
    {
        QFETCH(QString, text);
        QFETCH(bool, headerFails);
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        // After the throw, both tables must be back in Browse state with no open transaction.
        // Otherwise the later append or post could carry the failed row with it.
        QVERIFY_THROWS_EXCEPTION(core::common::Error, core::import::importLogText(dm, text));
        QCOMPARE(dm.dbHeader.state(), core::data::TableObject::State::Browse);
        QCOMPARE(dm.dbData.state(), core::data::TableObject::State::Browse);
        QVERIFY(!dm.con.inTransaction());
        // The counts are taken before the later append, so the checks below measure only what that
        // append adds.
        const QString headers = testsupport::querySingle(db, "select count(*) from LogHeader");
        const QString lines = testsupport::querySingle(db, "select count(*) from LogData");

        // One row is appended with "later" and posted. The chosen table must grow by exactly one
        // and the other not at all, so nothing left from the failed row is stored along with it.
        core::data::TableObject &table = headerFails ? dm.dbHeader : dm.dbData;
        table.append();
        table.setValue(headerFails ? "boiler_serial" : "message", "later");
        table.post();
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"),
                 QString::number(headers.toInt() + (headerFails ? 1 : 0)));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"),
                 QString::number(lines.toInt() + (headerFails ? 0 : 1)));
    }

    // What was stored before a failure is committed: another connection sees it.
    void storedRowsSurviveForOtherConnections()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        // "x" as boiler temperature fails after the header and start row are stored. That leaves
        // one header, one line, and a null end_date.
        QVERIFY_THROWS_EXCEPTION(core::common::Error, core::import::importLogText(dm, logFile({header, "24.05.2018;14:31;20C;x", endLine})));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader"), QStringLiteral("1"));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QStringLiteral("1"));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogHeader where end_date is null"), QStringLiteral("1"));
    }

    // Record identifiers and the master link: each log's lines carry its site_id.
    void identifiersAndLink()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        // Two imports run on the same data module. Each log has a start and an end message line,
        // so four lines are stored in all.
        core::import::importLogText(dm, logFile({header, endLine}));
        core::import::importLogText(dm, logFile({header, "25.05.2018;08:01;Ende"}));
        // Each header gets its own site_id, all four lines get distinct record_ids, and every line
        // joins to a header through site_id.
        QCOMPARE(testsupport::querySingle(db, "select count(distinct site_id) from LogHeader"), QStringLiteral("2"));
        QCOMPARE(testsupport::querySingle(db, "select count(distinct record_id) from LogData"), QStringLiteral("4"));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData d join LogHeader h on h.site_id = d.site_id"),
                 QStringLiteral("4"));
        // The shortest site_id length and the longest record_id length are joined into one string,
        // so "3636" needs every site_id to be at least 36 characters and no record_id longer than
        // 36.
        QCOMPARE(testsupport::querySingle(db, "select (select min(length(site_id)) from LogHeader) || (select max(length(record_id)) from LogData)"),
                 QStringLiteral("3636"));
    }

    // A path that does not exist must raise an Error whose text names the path and ends with the
    // system's reason.
    void fileThatCannotBeOpened()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        core::data::TDM dm;
        dm.openDatabase(db);
        const QString missing = dir.filePath("missing.csv");
        try {
            core::import::importLogFile(dm, missing);
            QFAIL("no error");
        } catch (const core::common::Error &e) {
#ifdef Q_OS_WIN
            // The reason differs by platform. On Windows it is the system text for
            // ERROR_FILE_NOT_FOUND; elsewhere it is the fixed text below.
            const QString reason = platform::systemMessage(ERROR_FILE_NOT_FOUND);
#else
            const QString reason = QStringLiteral("No such file or directory");
#endif
            QCOMPARE(e.text(), QStringLiteral("Die Datei „%1“ lässt sich nicht öffnen. %2").arg(missing, reason));
        }
    }
};

TARV_TEST_GUILESS_MAIN(TestLogReader)
#include "test_log_reader.moc"
