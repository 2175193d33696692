// Backups in the "Sicherung" folder: when they are made, that each is a whole copy, the ten kept, a failed one reported while the work goes on, restoring one.
#include "core/common/error.h"
#include "core/localfile/backups.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using testsupport::querySingle;

namespace {

const QDateTime kMonday(QDate(2024, 1, 29), QTime(8, 0, 0));

// What the file holds, in one line: the logs with their names, the number of lines, the settings.
QString snapshot(const QString &path)
{
    return querySingle(path, "SELECT (SELECT group_concat(site_id || ':' || ifnull(site_name, ''), ',') FROM LogHeader)"
                             " || '/' || (SELECT count(*) FROM LogData)"
                             " || '/' || (SELECT group_concat(ifnull(settings_value, ''), ',') FROM Settings)");
}

// Sets when a file was written, as if the backup had been made then.
void setWritten(const QString &path, const QDateTime &when)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A database with two logs and a folder with one log file beside it.
struct Fixture {
    QTemporaryDir dir;
    QString db;
    QString logs;
    QDateTime now = kMonday;

    Fixture()
    {
        db = testsupport::LogDatabaseBuilder(dir)
                 .log("h1", "Alpha", 0)
                 .log("h2", "Beta", 1)
                 .line("d1", "h1", {{"message", "a"}})
                 .line("d2", "h1", {{"message", "b"}})
                 .line("d3", "h2", {{"message", "c"}})
                 .row(core::schema::programs(), {{"program_id", "p1"}, {"program_name", "Eins"}, {"days", 1}})
                 .path();
        logs = dir.filePath("logs");
        QDir().mkpath(logs);
        writeFile(logs + "/a.csv", "SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;18C\r\n25.05.2018;08:00;Ende\r\n");
    }

    QString folder() const { return core::localfile::backupFolderOf(db); }
    QStringList backups() const { return core::localfile::backupsOf(db); }

    void open(core::data::TDM &dm, QStringList *notices = nullptr)
    {
        dm.setClock([this] { return now; });
        dm.setNoticeHandler([notices](const QString &text) {
            if (notices)
                *notices << text;
        });
        dm.openDatabase(db);
    }
};

using Action = std::function<void(core::data::TDM &dm, Fixture &f, QStringList &warnings)>;

const QMap<QString, Action> &actions()
{
    static const QMap<QString, Action> a{
        {"import", [](core::data::TDM &dm, Fixture &f, QStringList &warnings) {
             core::import::ImportRunHooks hooks;
             hooks.warning = [&](const QString &text) { warnings << text; };
             core::import::runImport(dm, core::import::importFolderOf(QDir::toNativeSeparators(f.logs)), hooks);
         }},
        {"Protokoll löschen", [](core::data::TDM &dm, Fixture &, QStringList &) { dm.deleteCurrentLog(); }},
        {"protocol save", [](core::data::TDM &dm, Fixture &, QStringList &) {
             dm.dbHeader.edit();
             dm.dbHeader.setValue("site_name", "Baustelle");
             dm.dbHeader.post();
         }},
        {"settings post", [](core::data::TDM &dm, Fixture &, QStringList &) {
             dm.dbPostavke.edit();
             dm.dbPostavke.setValue("settings_value", "Heizung GmbH");
             dm.dbPostavke.post();
         }},
    };
    return a;
}

} // namespace

class TestBackups : public QObject {
    Q_OBJECT

private slots:
    // Before every import and every deletion a backup; any other write makes
    // one only when it is the day's first. Each backup holds what the file
    // held before the action.
    void whenABackupIsMade_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("backupOfTheDayExists");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("import, first of the day") << "import" << false << true;
        QTest::newRow("import, again the same day") << "import" << true << true;
        QTest::newRow("delete, first of the day") << "Protokoll löschen" << false << true;
        QTest::newRow("delete, again the same day") << "Protokoll löschen" << true << true;
        QTest::newRow("protocol save, first of the day") << "protocol save" << false << true;
        QTest::newRow("protocol save, again the same day") << "protocol save" << true << false;
        QTest::newRow("settings post, first of the day") << "settings post" << false << true;
        QTest::newRow("settings post, again the same day") << "settings post" << true << false;
    }

    void whenABackupIsMade()
    {
        QFETCH(QString, action);
        QFETCH(bool, backupOfTheDayExists);
        QFETCH(bool, backedUp);
        Fixture f;
        const QString before = snapshot(f.db);
        if (backupOfTheDayExists) {
            core::data::TDM dm;
            f.open(dm);
            f.now = kMonday.addSecs(-3600);
            dm.backUp();
            f.now = kMonday;
        }
        const QStringList existing = f.backups();
        QStringList warnings, notices;
        {
            core::data::TDM dm;
            f.open(dm, &notices);
            actions().value(action)(dm, f, warnings);
        }
        QCOMPARE(warnings + notices, QStringList());
        const QStringList made = f.backups().mid(existing.size());
        QCOMPARE(made, backedUp ? QStringList{"TarvLogs-20240129-080000.db"} : QStringList());
        if (backedUp) {
            const QString copy = f.folder() + "/" + made.first();
            QCOMPARE(querySingle(copy, "PRAGMA integrity_check"), QStringLiteral("ok"));
            QCOMPARE(snapshot(copy), before);
            QVERIFY2(snapshot(f.db) != before, "the action stored nothing");
        }
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files).size(), f.backups().size());
    }

    // The day is told by the newest backup's name: a program that runs past
    // midnight backs up at the next day's first write.
    void theNextDaysFirstWriteBacksUp()
    {
        Fixture f;
        core::data::TDM dm;
        f.open(dm);
        for (const QDateTime &when : {kMonday, kMonday.addSecs(3600), kMonday.addDays(1)}) {
            f.now = when;
            dm.dbPrograms.edit();
            dm.dbPrograms.setValue("days", when.time().hour());
            dm.dbPrograms.post();
        }
        QCOMPARE(f.backups(), (QStringList{"TarvLogs-20240129-080000.db", "TarvLogs-20240130-080000.db"}));
    }

    // The newest ten stay; the folder's other files are not touched.
    void theNewestTenAreKept()
    {
        Fixture f;
        QDir().mkpath(f.folder());
        writeFile(f.folder() + "/Notiz.txt", "bleibt");
        writeFile(f.folder() + "/TarvLogs-20240101-000000-vorgefunden.db", "bleibt");
        core::data::TDM dm;
        f.open(dm);
        QStringList names;
        for (int i = 0; i < 13; ++i) {
            f.now = kMonday.addSecs(i * 61);
            names << QFileInfo(dm.backUp()).fileName();
        }
        QCOMPARE(f.backups(), names.mid(3));
        QVERIFY(QFile::exists(f.folder() + "/Notiz.txt"));
        QVERIFY(QFile::exists(f.folder() + "/TarvLogs-20240101-000000-vorgefunden.db"));
        QCOMPARE(core::localfile::newestBackupOf(f.db), f.folder() + "/" + names.last());
    }

    // The backup's name taken by what no output may replace (a folder, and
    // on POSIX a pipe, or a link that leads nowhere): that thing is left as it
    // was, and the backup takes the next free name.
    void aBackupNameTakenByNoFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
#ifndef Q_OS_WIN
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a dangling link to the database's journal") << "link";
#endif
    }

    void aBackupNameTakenByNoFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        Fixture f;
        const QString taken = f.folder() + "/TarvLogs-20240129-080000.db";
        QDir().mkpath(f.folder());
        if (kind == "folder")
            QVERIFY(QDir().mkpath(taken));
#ifndef Q_OS_WIN
        else if (kind == "pipe")
            QCOMPARE(mkfifo(QFile::encodeName(taken).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(f.db + "-journal", taken));
#endif
        core::data::TDM dm;
        f.open(dm);
        QCOMPARE(dm.backUp(), f.folder() + "/TarvLogs-20240129-080000-2.db");
        const QFileInfo after(taken);
        if (kind == "folder")
            QVERIFY(after.isDir());
        else if (kind == "pipe")
            QVERIFY(!after.isFile() && after.exists());
        else
            QVERIFY(after.isSymLink() && !QFile::exists(f.db + "-journal"));
    }

    // A backup that cannot be made (here: a file stands where the folder
    // belongs) is reported, and the action is done all the same.
    void aFailedBackupIsReportedAndTheWorkGoesOn_data()
    {
        QTest::addColumn<QString>("action");
        for (const QString &action : actions().keys())
            QTest::newRow(qPrintable(action)) << action;
    }

    void aFailedBackupIsReportedAndTheWorkGoesOn()
    {
        QFETCH(QString, action);
        Fixture f;
        writeFile(f.folder(), "kein Ordner");
        const QString before = snapshot(f.db);
        QStringList warnings, notices;
        {
            core::data::TDM dm;
            f.open(dm, &notices);
            actions().value(action)(dm, f, warnings);
        }
        const QStringList told = warnings + notices;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith("Die Sicherung der Datenbank ist fehlgeschlagen: ") && told.first().contains("Sicherung"),
                 qPrintable(told.first()));
        QVERIFY2(snapshot(f.db) != before, "the action stored nothing");
    }

    // A damaged file is no backup: the newest backup is what the damage
    // message names, and how to put it back.
    void damageAtTheStartNamesTheNewestBackup()
    {
        Fixture f;
        QString newest;
        {
            core::data::TDM dm;
            f.open(dm);
            newest = dm.backUp();
        }
        testsupport::LogDatabaseBuilder(f.db).messages("h1", 3000, "Meldung Nummer %1 mit etwas Text");
        {
            QFile file(f.db);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.seek((file.size() / 4096 / 2) * 4096 + 2000);
            file.write(QByteArray(200, '\x5a'));
        }
        core::data::TDM dm;
        const QString error = testsupport::errorOf([&] { f.open(dm); });
        QVERIFY2(error.contains("beschädigt") && error.contains(QDir::toNativeSeparators(newest))
                     && error.contains(QStringLiteral("tarvlog restore \"%1\" --db \"%2\"")
                                               .arg(QDir::toNativeSeparators(newest), QDir::toNativeSeparators(f.db))),
                 qPrintable(error));
        QCOMPARE(f.backups().size(), 1);
    }

    // A restore puts a backup's content in the file's place, keeps what it
    // replaced (with a journal lying beside it) and leaves no journal that
    // could be played into the restored file.
    void restorePutsABackupBack()
    {
        Fixture f;
        QString backup;
        {
            core::data::TDM dm;
            f.open(dm);
            backup = dm.backUp();
        }
        const QString saved = snapshot(f.db);
        testsupport::execSql(f.db, "DELETE FROM LogData; DELETE FROM LogHeader;");
        const QString emptied = snapshot(f.db);
        writeFile(f.db + "-journal", "kein Journal dieser Datei");

        const QString replaced = core::localfile::restoreDatabase(backup, f.db, kMonday.addDays(1));
        QCOMPARE(replaced, f.folder() + "/TarvLogs-20240130-080000-ersetzt.db");
        QCOMPARE(snapshot(f.db), saved);
        QCOMPARE(snapshot(replaced), emptied);
        QVERIFY(QFile::exists(f.folder() + "/TarvLogs-20240130-080000-ersetzt.journal"));
        QVERIFY(!QFile::exists(f.db + "-journal"));
        QCOMPARE(QDir(QFileInfo(f.db).absolutePath()).entryList(QDir::Files), QStringList{"TarvLogs.db"});
    }

    // Backup names never collide and never rank a backup above the one just
    // made: the clock once ahead, two backups or restores in one second, and
    // two databases whose names share a stem beside each other.
    void backupNamesAndClocks_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("ten backups named after now (the clock was once ahead)") << "clock ahead";
        QTest::newRow("two backups in the same second") << "same second";
        QTest::newRow("two restores in the same second") << "restores";
        QTest::newRow("a journal found twice in the same second") << "journals";
        QTest::newRow("the journal of another connection's write under way") << "write under way";
        QTest::newRow("Firma.db and Firma.sqlite side by side") << "shared stem";
    }

    void backupNamesAndClocks()
    {
        QFETCH(QString, situation);
        Fixture f;
        QDir().mkpath(f.folder());
        if (situation == "clock ahead") {
            QStringList future;
            for (int i = 0; i < core::localfile::kBackupsKept; ++i) {
                future << QStringLiteral("TarvLogs-%1-120000.db").arg(QDate(2031, 1, 1).addDays(i).toString("yyyyMMdd"));
                QVERIFY(QFile::copy(f.db, f.folder() + "/" + future.last()));
                setWritten(f.folder() + "/" + future.last(), QDateTime::currentDateTime().addDays(-30 + i));
            }
            core::data::TDM dm;
            f.open(dm);
            const QString made = dm.backUp();
            QVERIFY2(QFile::exists(made), qPrintable(made));
            QCOMPARE(core::localfile::newestBackupOf(f.db), made);
            QCOMPARE(f.backups().size(), core::localfile::kBackupsKept + 1);
        } else if (situation == "same second") {
            core::data::TDM dm;
            f.open(dm);
            const QString first = dm.backUp();
            const QString second = dm.backUp();
            QVERIFY(first != second);
            QVERIFY(QFile::exists(first) && QFile::exists(second));
            QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("TarvLogs-20240129-080000-2.db"));
        } else if (situation == "restores") {
            QString backup;
            {
                core::data::TDM dm;
                f.open(dm);
                backup = dm.backUp();
            }
            testsupport::execSql(f.db, "DELETE FROM LogData;");
            const QString original = snapshot(f.db);
            const QString first = core::localfile::restoreDatabase(backup, f.db, kMonday.addDays(1));
            const QString second = core::localfile::restoreDatabase(backup, f.db, kMonday.addDays(1));
            QVERIFY(first != second);
            QCOMPARE(snapshot(first), original);
            QCOMPARE(snapshot(second), snapshot(backup));
        } else if (situation == "journals") {
            QStringList copies;
            for (int i = 0; i < 2; ++i) {
                writeFile(f.db + "-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(500, '\0'));
                const std::optional<QString> notice = core::localfile::setAsideJournal(f.db, kMonday);
                QVERIFY(notice);
                QFile::remove(f.db + "-journal");
            }
            const QStringList names = QDir(f.folder()).entryList(QDir::Files);
            QCOMPARE(names, (QStringList{"TarvLogs-20240129-080000-vorgefunden-2.db", "TarvLogs-20240129-080000-vorgefunden-2.journal",
                                         "TarvLogs-20240129-080000-vorgefunden.db", "TarvLogs-20240129-080000-vorgefunden.journal"}));
        } else if (situation == "write under way") {
            // A connection of its own, as another program's: it holds the write
            // lock, and beside the file lies its journal, not one to set aside.
            sqlite3 *writer = nullptr;
            QCOMPARE(sqlite3_open_v2(f.db.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            writeFile(f.db + "-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(500, '\0'));
            const std::optional<QString> duringWrite = core::localfile::setAsideJournal(f.db, kMonday);
            sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(writer);
            QVERIFY2(!duringWrite, qPrintable(duringWrite.value_or(QString())));
            QVERIFY(!QDir(f.folder()).exists() || QDir(f.folder()).entryList(QDir::Files).isEmpty());
            // Once the write has ended, the same journal is one of an interrupted write.
            writeFile(f.db + "-journal", QByteArray::fromHex("d9d505f920a163d7") + QByteArray(500, '\0'));
            QVERIFY(core::localfile::setAsideJournal(f.db, kMonday));
        } else if (situation == "shared stem") {
            const QString other = f.dir.filePath("Firma.sqlite");
            const QString firma = f.dir.filePath("Firma.db");
            QVERIFY(QFile::copy(f.db, other));
            QVERIFY(QFile::copy(f.db, firma));
            {
                core::data::TDM dm;
                dm.setClock([] { return kMonday; });
                dm.openDatabase(firma);
                for (int i = 0; i < core::localfile::kBackupsKept; ++i)
                    dm.backUp();
            }
            QString otherBackup;
            {
                core::data::TDM dm;
                dm.setClock([] { return kMonday.addSecs(60); });
                dm.openDatabase(other);
                otherBackup = dm.backUp();
            }
            QCOMPARE(QFileInfo(otherBackup).fileName(), QStringLiteral("Firma.sqlite-20240129-080100.db"));
            QCOMPARE(core::localfile::backupsOf(firma).size(), core::localfile::kBackupsKept);
            QCOMPARE(core::localfile::backupsOf(other), QStringList{QFileInfo(otherBackup).fileName()});
            // Each database takes its own backups only, unless the user says otherwise.
            const QString refused = testsupport::errorOf([&] { core::localfile::restoreDatabase(otherBackup, firma, kMonday.addDays(1)); });
            QVERIFY2(refused.contains("keine Sicherung von") && refused.contains("--force"), qPrintable(refused));
            QVERIFY(!QFile::exists(core::localfile::backupFolderOf(firma) + "/Firma-20240130-080000-ersetzt.db"));
            QVERIFY(!core::localfile::restoreDatabase(otherBackup, firma, kMonday.addDays(1), core::localfile::BackupOrigin::Any).isEmpty());
        }
    }

    // A year of one backup a day keeps the newest ten, one a day for two
    // weeks and one a week for two months: what the folder holds stays small
    // however long the program runs.
    void aYearOfDailyBackups()
    {
        Fixture f;
        core::data::TDM dm;
        f.open(dm);
        const QDateTime start(QDate(2025, 1, 1), QTime(9, 0));
        for (int day = 0; day < 365; ++day) {
            f.now = start.addDays(day);
            setWritten(dm.backUp(), f.now);
        }
        QList<QDate> days;
        for (const QString &name : f.backups())
            days << QFileInfo(f.folder() + "/" + name).lastModified().date();
        const QDate last = start.addDays(364).date();
        QCOMPARE(days.size(), 21);
        QCOMPARE(days.last(), last);
        QVERIFY(days.first() >= last.addDays(-7 * core::localfile::kWeeklyBackupWeeks));
        for (int i = 0; i < core::localfile::kDailyBackupDays; ++i)
            QVERIFY2(days.contains(last.addDays(-i)), qPrintable(last.addDays(-i).toString()));
    }

    // A program that has the file open keeps it: the restore is refused and
    // leaves the folder as it was; a file put in its place by other means is
    // told at the program's next write, which it refuses.
    void restoreWhileTheFileIsOpen()
    {
        Fixture f;
        core::data::TDM dm;
        f.open(dm);
        const QString backup = dm.backUp();
        const QStringList folderBefore = QDir(f.folder()).entryList(QDir::Files);
        const QString refused = testsupport::errorOf([&] { core::localfile::restoreDatabase(backup, f.db, kMonday.addDays(1)); });
#ifdef Q_OS_WIN
        QVERIFY2(refused != "(no error)", "Windows refuses to replace an open file");
#else
        QVERIFY2(refused.contains("in einem anderen Programm geöffnet") && refused.contains("schließen"), qPrintable(refused));
#endif
        QCOMPARE(QDir(f.folder()).entryList(QDir::Files), folderBefore);

#ifndef Q_OS_WIN
        const QString other = f.dir.filePath("andere.db");
        QVERIFY(QFile::copy(f.db, other));
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(f.db).constData()) == 0);
        const QString write = testsupport::errorOf([&] {
            dm.dbPrograms.edit();
            dm.dbPrograms.setValue("days", 9);
            dm.dbPrograms.post();
        });
        QVERIFY2(write.contains("wurde ersetzt"), qPrintable(write));
        dm.dbPrograms.cancel();
#endif
    }

    // What is not a whole database of this program never replaces the file.
    void restoreRefusesWhatIsNoWholeDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << QByteArray() << "gibt es nicht";
        QTest::newRow("empty") << QByteArray("") << "leer";
        QTest::newRow("text") << QByteArray(4096, 'x') << "keine Datenbank";
    }

    void restoreRefusesWhatIsNoWholeDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, cause);
        Fixture f;
        const QString candidate = f.dir.filePath("kandidat.db");
        if (!content.isNull())
            writeFile(candidate, content);
        const QString before = snapshot(f.db);
        const QString error = testsupport::errorOf([&] { core::localfile::restoreDatabase(candidate, f.db, kMonday, core::localfile::BackupOrigin::Any); });
        QVERIFY2(error.contains(cause), qPrintable(error));
        QCOMPARE(snapshot(f.db), before);
        QVERIFY(!QFileInfo::exists(f.folder()));
    }

    void restoreRefusesAnotherProgramsDatabase()
    {
        Fixture f;
        const QString other = testsupport::makeDatabase(f.dir, "andere.db");
        testsupport::execSql(other, "DROP TABLE Programs;");
        const QString error = testsupport::errorOf([&] { core::localfile::restoreDatabase(other, f.db, kMonday, core::localfile::BackupOrigin::Any); });
        QVERIFY2(error.contains("Programs"), qPrintable(error));
        QCOMPARE(querySingle(f.db, "SELECT count(*) FROM LogHeader"), QStringLiteral("2"));
    }
};

TARV_TEST_GUILESS_MAIN(TestBackups)
#include "test_backups.moc"
