// The tests' PostgreSQL server script: a second start replaces the first, stop leaves nothing, a failed start shows why.
#include "tests/support/test_server.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <libpq-fe.h>

// Runs the pg-test-server.sh script through bash and checks the folders and processes that start
// and stop leave behind.
class TestPgTestServer : public QObject {
    Q_OBJECT

private:
    struct Run {
        // Stays at -1 when the script did not exit normally.
        int code = -1;
        QString err;
    };

    // Passes TARV_PG_SETTINGS only when settings are given. It waits up to 180000 ms (three
    // minutes) and then kills the script. Only standard error is kept, and a crash or kill gives
    // code -1.
    static Run script(const QStringList &args, const QString &settings = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!settings.isEmpty())
            env.insert(QStringLiteral("TARV_PG_SETTINGS"), settings);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
                QStringList{testsupport::testDataPath(QStringLiteral("../scripts/pg-test-server.sh"))} + args);
        if (!p.waitForFinished(180000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
    }

    static QString firstLine(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty string, and trimming drops the line break.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
    }

    // The server's folder that the state folder names.
    static QString serverFolder(const QString &state) { return firstLine(state + QStringLiteral("/folder")); }

    // PostgreSQL writes the postmaster's PID on the first line of this file.
    static QString postmasterPid(const QString &folder) { return firstLine(folder + QStringLiteral("/data/postmaster.pid")); }

    // Whether the process runs; a zombie has ended, whoever reaps it.
    static bool running(const QString &pid)
    {
        // The third space-separated field of /proc/PID/stat is the process state. An empty pid or
        // a missing stat file counts as not running, and so does state "Z".
        const QString stat = firstLine(QStringLiteral("/proc/%1/stat").arg(pid));
        return !pid.isEmpty() && !stat.isEmpty() && stat.section(QLatin1Char(' '), 2, 2) != QLatin1String("Z");
    }

private slots:
    void secondStartReplacesFirstAndStopLeavesNothing()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));

        // The state folder does not exist yet, so the script starts from nothing.
        const Run first = script({QStringLiteral("start"), state});
        QVERIFY2(first.code == 0, qPrintable(first.err));
        const QString firstFolder = serverFolder(state);
        const QString firstPid = postmasterPid(firstFolder);
        QVERIFY(running(firstPid));

        // As after a test run that ended without its cleanup.
        const Run second = script({QStringLiteral("start"), state});
        QVERIFY2(second.code == 0, qPrintable(second.err));
        const QString secondFolder = serverFolder(state);
        const QString secondPid = postmasterPid(secondFolder);
        // The second start must use a new server folder, delete the old one and end the first
        // postmaster.
        QVERIFY(secondFolder != firstFolder);
        QVERIFY(!QFileInfo::exists(firstFolder));
        QVERIFY(!running(firstPid));
        const testsupport::TestServer server = testsupport::testServerFile(state + QStringLiteral("/connection.env"));
        QVERIFY2(server.problem.isEmpty(), qPrintable(server.problem));
        // The connection file must give two URIs, one for TCP and one for the socket, and the
        // server must answer a ping on both.
        for (const QString &uri : {server.uri, server.socketUri}) {
            QVERIFY2(PQping(uri.toUtf8().constData()) == PQPING_OK, qPrintable(uri));
        }

        const Run stop = script({QStringLiteral("stop"), state});
        QVERIFY2(stop.code == 0, qPrintable(stop.err));
        QVERIFY(!running(secondPid));
        QVERIFY(!QFileInfo::exists(secondFolder));
        // stop removes the state folder as well as the server's folder.
        QVERIFY(!QFileInfo::exists(state));
    }

    void failedStartShowsTheLogAndLeavesNothing()
    {
        QTemporaryDir dir;
        const QString state = dir.filePath(QStringLiteral("state"));

        // An invalid shared_buffers value, passed in through the settings variable, makes the
        // server refuse to start.
        const Run run = script({QStringLiteral("start"), state}, QStringLiteral("shared_buffers = 'nonsense'"));
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("did not start")), qPrintable(run.err));
        // The server's own reason, from its log, and the log's folder gone with it.
        QVERIFY2(run.err.contains(QStringLiteral("\"shared_buffers\"")), qPrintable(run.err));
        // Takes the server log's folder from the path quoted in the error, to check below that the
        // folder has been deleted.
        const QRegularExpressionMatch log = QRegularExpression(QStringLiteral("server log \\((.*)/server\\.log\\)")).match(run.err);
        QVERIFY2(log.hasMatch(), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(log.captured(1)));
        QVERIFY(!QFileInfo::exists(state));
    }
};

TARV_TEST_GUILESS_MAIN(TestPgTestServer)
#include "test_pg_test_server.moc"
