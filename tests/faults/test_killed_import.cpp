// A killed import (power cut, kill -9) and a damaged file: the database stays whole, every file reported done is complete, a damaged file is refused.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/log_summary.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using testsupport::querySingle;

namespace {

// Lines per generated log: one header line, kLines - 2 readings and one end line; the first test
// expects LogData to hold exactly this many rows for each stored log.
constexpr int kLines = 4000;

// Writes a log whose header carries "SN" plus the serial, so that each file differs. A failed open
// records a failure and returns from this helper only, not from the calling test.
void writeLog(const QString &path, int serial)
{
    QByteArray text = QByteArray("SN") + QByteArray::number(serial) + ";24.05.2018;14:30;Estrich;Start\r\n";
    // The hour starts at 15 and moves up one every 60 lines, cycling through 15 to 22 every 480
    // lines. For example, i = 125 gives hour 15 + 125/60 % 8 = 17, minute 125 % 60 = 05 and value
    // 125 % 90 = 35, so the line is "17:05;20C;35C".
    for (int i = 0; i < kLines - 2; ++i)
        text += QStringLiteral("24.05.2018;%1:%2;20C;%3C\r\n").arg(15 + i / 60 % 8).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i % 90).toLatin1();
    // The closing line is dated the next day; the first test counts stored headers that have no
    // end_date and expects none.
    text += "25.05.2018;08:00;Ende\r\n";
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// SHA-256 of the whole file, used to show that the damaged database is left byte for byte as it
// was.
QByteArray digest(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestKilledImport : public QObject {
    Q_OBJECT

private slots:
    // Each file is committed as a whole: a kill in the middle of a file leaves
    // nothing of that file, and every file before it complete.
    void killedImportLeavesEveryEarlierFileComplete()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        const QString logs = dir.filePath("logs");
        QDir().mkpath(logs);
        // The names are padded to two digits, from log00.csv to log11.csv.
        for (int i = 0; i < 12; ++i)
            writeLog(QStringLiteral("%1/log%2.csv").arg(logs).arg(i, 2, 10, QLatin1Char('0')), i);

        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The progress lines counted below are German, so the child gets a German locale.
        env.insert("LC_ALL", "de_DE.UTF-8");
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TARVLOG_PATH), {"import", logs, "--db", db});
        QVERIFY(tool.waitForStarted());
        QByteArray out;
        // Reads the output until "Aufzeichnungen einlesen: " has appeared five times or the tool
        // has ended. Each wait lasts at most 100 ms, so the process state is checked again between
        // reads.
        while (out.count("Aufzeichnungen einlesen: ") < 5 && tool.state() == QProcess::Running) {
            tool.waitForReadyRead(100);
            out += tool.readAllStandardOutput();
        }
        // If the tool finished all twelve files first, no kill took place and there is nothing to
        // check.
        QVERIFY2(tool.state() == QProcess::Running, "the import ended before it could be killed");
        tool.kill();   // SIGKILL: no handler, no clean-up
        tool.waitForFinished();
        // Collects the output the tool wrote before the kill.
        out += tool.readAllStandardOutput();
        const int reportedDone = int(out.count(" beendet."));
        // With five starts seen, at least four " beendet." reports are required.
        QVERIFY(reportedDone >= 4);

        // The integrity check runs only on a local file.
        if (!testsupport::onServer())
            QCOMPARE(querySingle(db, "PRAGMA integrity_check"), QStringLiteral("ok"));
        const int stored = querySingle(db, "SELECT count(*) FROM LogHeader").toInt();
        // Every file reported done must be stored. One more is allowed for a kill after a commit
        // but before its report was read; for example, 4 reported allows 4 or 5 stored.
        QVERIFY2(stored >= reportedDone && stored <= reportedDone + 1, qPrintable(QString::number(stored)));
        // A stored header without an end date would mean that part of a file was committed.
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogHeader WHERE end_date IS NULL"), QStringLiteral("0"));
        // For example, 5 stored logs must give 5 * 4000 = 20000 rows.
        QCOMPARE(querySingle(db, "SELECT count(*) FROM LogData"), QString::number(stored * kLines));
        // Every site_id must have exactly kLines rows, and the number of such groups must equal
        // the stored headers, so no log is partly stored.
        QCOMPARE(querySingle(db, QStringLiteral("SELECT count(*) FROM (SELECT site_id FROM LogData GROUP BY site_id HAVING count(*) = %1) AS whole_logs").arg(kLines)),
                 QString::number(stored));
    }

    // A damaged file is refused when it is opened, with the cause, and never
    // written into; the tool's commands fail with exit code 1.
    void damagedFileIsRefused()
    {
        // A damaged file can only be made on a local database.
        if (testsupport::onServer())
            QSKIP("A server keeps its data files itself: only a local file can be damaged under the program.");
        QTemporaryDir dir;
        // The 3000 messages make the file span many pages, so its middle page lies in LogData's
        // lines.
        const QString db = testsupport::LogDatabaseBuilder(dir)
                               .log("h1", "Alpha", 0)
                               .messages("h1", 3000, "Meldung Nummer %1 mit etwas Text")
                               .path();
        {
            // 200 bytes in the middle of a page of LogData's lines.
            QFile f(db);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const qint64 pageSize = 4096;
            const qint64 pages = f.size() / pageSize;
            // For example, a file of 40 pages has bytes 83920 to 84119 overwritten: page 20 starts
            // at 81920, plus 2000.
            f.seek((pages / 2) * pageSize + 2000);
            f.write(QByteArray(200, '\x5a'));
        }
        // Taken after the damage and before any program opens the file.
        const QByteArray before = digest(db);

        core::data::TDM dm;
        QString error;
        try {
            // If nothing is thrown, error stays empty and the check below fails.
            dm.openDatabase(db);
        } catch (const core::common::Error &e) {
            error = e.text();
        }
        QVERIFY2(error.contains("beschädigt"), qPrintable(error));
        QVERIFY(!dm.dbHeader.isActive());

        // A valid two-line log, so that the import command has something it could write.
        QTemporaryDir logs;
        QFile log(logs.filePath("a.csv"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("SN;24.05.2018;14:30;P;Start\r\n25.05.2018;08:00;Ende\r\n");
        log.close();
        // One command reads, one exports and one writes; each must fail the same way.
        const QList<QStringList> commands{{"show", "h1", "--db", db},
                                          {"pdf", "h1", dir.filePath("out.pdf"), "--db", db},
                                          {"import", logs.path(), "--db", db}};
        for (const QStringList &args : commands) {
            const testsupport::ToolRun run = testsupport::runTarvlog(args);
            QCOMPARE(run.code, 1);
            QVERIFY2(run.err.contains("beschädigt"), qPrintable(run.err));
        }
        // None of the three commands wrote to the file.
        QCOMPARE(digest(db), before);
        QVERIFY(!QFile::exists(dir.filePath("out.pdf")));
    }
};

TARV_TEST_GUILESS_MAIN(TestKilledImport)
#include "test_killed_import.moc"
