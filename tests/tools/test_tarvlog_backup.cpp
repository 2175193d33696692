// tarvlog backup and restore, a read-only file read by the commands that only read, an import run twice, a journal set aside: as the user sees them.
#include "core/localfile/backups.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

using testsupport::querySingle;
using testsupport::runTarvlog;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every file below the folder with its size and content's hash, one a line.
QStringList folderContent(const QString &folder)
{
    QStringList content;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        content << QStringLiteral("%1 %2").arg(QDir(folder).relativeFilePath(path),
                                               QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()));
    }
    content.sort();
    return content;
}

QString logNames(const QString &db)
{
    return querySingle(db, "SELECT group_concat(site_name) FROM LogHeader");
}

} // namespace

class TestTarvlogBackup : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .log("h1", "Alpha", 0)
                   .log("h2", "Beta", 1)
                   .line("d1", "h1", {{"message", "Start"}})
                   .line("d2", "h2", {{"message", "Start"}})
                   .path();
    }

    // A backup, a change, then the backup put back: the change is gone and
    // the file it replaced is kept.
    void backupAndRestore()
    {
        const testsupport::ToolRun backup = runTarvlog({"backup", "--db", m_db});
        QCOMPARE(backup.err, QString());
        QCOMPARE(backup.code, 0);
        QCOMPARE(backup.lines.size(), 1);
        const QString copy = backup.lines.first();
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(core::localfile::backupFolderOf(m_db)).absoluteFilePath());
        QVERIFY2(QFileInfo(copy).fileName().contains(QRegularExpression("^TarvLogs-\\d{8}-\\d{6}\\.db$")), qPrintable(copy));

        testsupport::execSql(m_db, "DELETE FROM LogHeader WHERE site_id='h2'; DELETE FROM LogData WHERE site_id='h2';");
        const testsupport::ToolRun restore = runTarvlog({"restore", copy, "--db", m_db});
        QCOMPARE(restore.err, QString());
        QCOMPARE(restore.code, 0);
        QCOMPARE(logNames(m_db), QStringLiteral("Alpha,Beta"));
        QCOMPARE(restore.lines.size(), 2);
        const QString replaced = restore.lines.at(1).section(QStringLiteral("„"), 1).section(QStringLiteral("“"), 0, 0);
        QVERIFY2(replaced.endsWith("-ersetzt.db"), qPrintable(restore.out));
        QCOMPARE(logNames(replaced), QStringLiteral("Alpha"));
    }

    // A database that may not be replaced (in use by a program, or locked as
    // here) stays as it was, nothing named "-ersetzt" is left behind, and
    // the message says what to do.
    void aRefusedRestoreLeavesTheFolderAsItWas()
    {
        const testsupport::ToolRun backup = runTarvlog({"backup", "--db", m_db});
        QCOMPARE(backup.code, 0);
        const QString copy = backup.lines.first();
        testsupport::execSql(m_db, "DELETE FROM LogHeader WHERE site_id='h2';");
        const QStringList before = folderContent(m_dir.path());
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_db}) != 0)
            QSKIP("chattr cannot lock the database file here");
        const testsupport::ToolRun restore = runTarvlog({"restore", copy, "--db", m_db});
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_db});
        QCOMPARE(restore.code, 1);
        QVERIFY2(restore.err.contains(QStringLiteral("„%1“ wurde nicht ersetzt: ").arg(QDir::toNativeSeparators(m_db))),
                 qPrintable(restore.err));
        QVERIFY2(restore.err.contains(QStringLiteral("Schließen Sie „Aufzeichnung Heizung“ und die anderen Programme, die "
                                                     "die Datenbank geöffnet haben")),
                 qPrintable(restore.err));
        QCOMPARE(folderContent(m_dir.path()), before);
        QCOMPARE(logNames(m_db), QStringLiteral("Alpha"));
    }

    void restoreRefusesADamagedBackup()
    {
        const QString bad = m_dir.filePath("kaputt.db");
        QFile::copy(m_db, bad);
        QFile f(bad);
        QVERIFY(f.resize(f.size() - 100));
        const testsupport::ToolRun restore = runTarvlog({"restore", bad, "--force", "--db", m_db});
        QCOMPARE(restore.code, 1);
        QVERIFY2(restore.err.contains("beschädigt"), qPrintable(restore.err));
        QCOMPARE(logNames(m_db), QStringLiteral("Alpha,Beta"));
    }

    // A file that may not be written is still listed and shown; a PDF, which the register must record, is refused.
    void readOnlyFileIsRead()
    {
        QFile::setPermissions(m_db, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        // Root writes read-only files all the same (also through Wine); an immutable file it cannot.
        const bool immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_db}) == 0;
        if (!immutable && QFile(m_db).open(QIODevice::ReadWrite))
            QSKIP("running as a user that may write read-only files (root, also through Wine), without chattr");
        const QList<QStringList> commands{{"list", "--db", m_db}, {"show", "h1", "--db", m_db}};
        QList<testsupport::ToolRun> runs;
        for (const QStringList &args : commands)
            runs << runTarvlog(args);
        // A PDF is issued only with its entry in the register, which a file that may not be written cannot take.
        const testsupport::ToolRun pdf = runTarvlog({"pdf", "h1", m_dir.filePath("out.pdf"), "--db", m_db});
        const testsupport::ToolRun import = runTarvlog({"import", m_dir.path(), "--db", m_db});
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_db});
        QFile::setPermissions(m_db, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser);
        for (const testsupport::ToolRun &run : runs) {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.code, 0);
        }
        QCOMPARE(runs.at(0).lines.size(), 2);
        QCOMPARE(pdf.code, 1);
        QVERIFY2(pdf.err.contains("schreibgeschützt"), qPrintable(pdf.err));
        QVERIFY(!QFile::exists(m_dir.filePath("out.pdf")));
        // A command that writes says why it cannot.
        QCOMPARE(import.code, 1);
        QVERIFY2(import.err.contains("schreibgeschützt"), qPrintable(import.err));
    }

    // The same stick imported again: each file is passed over and said so.
    void importedAgainIsPassedOver()
    {
        QTemporaryDir logs;
        writeFile(logs.filePath("a.csv"), "SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;18C\r\n25.05.2018;08:00;Ende\r\n");
        QCOMPARE(runTarvlog({"import", logs.path(), "--db", m_db}).code, 0);
        const testsupport::ToolRun again = runTarvlog({"import", logs.path(), "--db", m_db});
        QCOMPARE(again.err, QString());
        QCOMPARE(again.code, 0);
        QCOMPARE(again.lines.mid(2), (QStringList{"Aufzeichnungen einlesen: a.csv", "a.csv ist bereits importiert.",
                                                  "Einlesen a.csv beendet.", "Import beendet."}));
        QCOMPARE(querySingle(m_db, "SELECT count(*) FROM LogHeader"), QStringLiteral("3"));
    }

    // A journal beside the file is copied aside with it before it is played
    // back, and the start says so on standard error.
    void aJournalIsSetAsideAndTold()
    {
        QFile journal(m_db + "-journal");
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray::fromHex("d9d505f920a163d7") + QByteArray(504, '\0'));
        journal.close();
        const testsupport::ToolRun run = runTarvlog({"list", "--db", m_db});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.lines.size(), 2);
        QVERIFY2(run.err.contains("Journal") && run.err.contains("-vorgefunden.db"), qPrintable(run.err));
        QCOMPARE(QDir(core::localfile::backupFolderOf(m_db)).entryList(QDir::Files).size(), 2);
    }
};

TARV_TEST_GUILESS_MAIN(TestTarvlogBackup)
#include "test_tarvlog_backup.moc"
