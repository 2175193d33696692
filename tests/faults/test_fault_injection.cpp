// Every write path with a failing disk: each operation is run with its Nth read, write, sync or lock failing, N = 1, 2, ... until it runs clean.
#include "core/common/error.h"
#include "core/localfile/backups.h"
#include "core/logs/company_logo.h"
#include "core/logs/copy_database.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "core/logs/log_notes.h"
#include "core/logs/log_program.h"
#include "core/logs/protocol_issues.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/log_summary.h"
#include "tests/support/test_main.h"
#include "core/logs/reference_settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <functional>
#include <sqlite3.h>

using core::data::TDM;
using core::data::TableObject;

namespace {

using Operation = std::function<void(TDM &dm, const QString &logFolder)>;

// The database that the restore puts in the file's place: the fixture with one more log.
QString &restoreSource()
{
    static QString path;
    return path;
}

// The operations as the dialogs and the main window run them on the shared table objects.
const QMap<QString, Operation> &operations()
{
    static const QMap<QString, Operation> ops{
        {"append settles a changed row", [](TDM &dm, const QString &) {
             dm.dbHeader.edit();
             dm.dbHeader.setValue("site_name", "Neu");
             dm.dbHeader.append();
         }},
        {"edit and post", [](TDM &dm, const QString &) {
             dm.dbHeader.edit();
             dm.dbHeader.setValue("site_name", "Neu");
             dm.dbHeader.post();
         }},
        {"post a new row", [](TDM &dm, const QString &) {
             dm.dbPrograms.append();
             dm.dbPrograms.setValue("program_id", "p9");
             dm.dbPrograms.setValue("program_name", "Neu");
             dm.dbPrograms.post();
         }},
        {"cancel a new log", [](TDM &dm, const QString &) {
             dm.dbHeader.append();
             dm.dbHeader.setValue("site_name", "halb");
             dm.dbHeader.cancel();
         }},
        {"delete a log row", [](TDM &dm, const QString &) { dm.dbHeader.remove(); }},
        {"move settles a changed row", [](TDM &dm, const QString &) {
             dm.dbPrograms.edit();
             dm.dbPrograms.setValue("days", 9);
             dm.dbPrograms.next();
         }},
        {"master move", [](TDM &dm, const QString &) { dm.dbHeader.next(); }},
        {"refresh with a changed row", [](TDM &dm, const QString &) {
             dm.dbHeader.edit();
             dm.dbHeader.setValue("reference", "R-1");
             dm.dbHeader.refresh();
         }},
        {"filter change", [](TDM &dm, const QString &) { dm.dbHeader.setFilterSQL("log_status=0"); }},
        {"import of a good and a failing file", [](TDM &dm, const QString &folder) {
             core::import::runImport(dm, core::import::importFolderOf(folder), {});
         }},
        {"protocol save", [](TDM &dm, const QString &) {
             dm.dbHeader.edit();
             dm.dbHeader.setValue("site_name", "Baustelle");
             dm.dbHeader.setValue("created_by", "Meier");
             dm.dbHeader.setValue("log_status", 1);
             dm.dbHeader.post();
             dm.dbHeader.refresh();
         }},
        {"settings post", [](TDM &dm, const QString &) {
             dm.dbPostavke.edit();
             dm.dbPostavke.setValue("settings_value", "Heizung GmbH");
             dm.dbPostavke.post();
         }},
        {"company logo chosen", [](TDM &dm, const QString &) {
             QImage logo(40, 20, QImage::Format_RGB32);
             logo.fill(Qt::darkBlue);
             QByteArray png;
             QBuffer buffer(&png);
             buffer.open(QIODevice::WriteOnly);
             logo.save(&buffer, "PNG");
             core::logs::storeLogo(dm, png);
         }},
        {"program delete", [](TDM &dm, const QString &) {
             dm.dbPrograms.next();
             dm.dbPrograms.remove();
         }},
        {"log delete with its lines and screed details", [](TDM &dm, const QString &) { dm.deleteCurrentLog(); }},
        {"backup", [](TDM &dm, const QString &) { dm.backUp(); }},
        // Restored as tarvlog restores: with no program holding the file (Windows
        // would refuse to replace a file in use); the second argument is its path.
        {"restore", [](TDM &, const QString &database) {
             core::localfile::restoreDatabase(restoreSource(), database, QDateTime::currentDateTime(), core::localfile::BackupOrigin::Any);
         }},
        // The restore's source holds one log more than the file: that log, its
        // lines, screed details, program copy, original file, issued protocols, CM readings and remarks come over in one transaction.
        {"copy the logs of another database", [](TDM &dm, const QString &) {
             // The source keeps a record of the copy too: it is opened for writing, as tarvlog copy-db opens it.
             TDM from;
             from.openDatabase(restoreSource());
             core::logs::CopyReport report;
             core::logs::copyDatabase(from, dm, report);
         }},
        // A log imported before logs kept their program takes it at its first print.
        {"program copy at a log's first print", [](TDM &dm, const QString &) {
             dm.dbHeader.next();
             core::logs::keepLogProgram(dm);
         }},
        {"register entry of an issued protocol", [](TDM &dm, const QString &) {
             core::logs::appendIssue(dm, core::logs::NewIssue{core::logs::shortProtocolKind, 1, QDateTime(QDate(2026, 12, 13), QTime(9, 30)),
                                                  "Meier", "/tmp/h1.pdf", 3, QString(64, QLatin1Char('a'))});
         }},
        {"CM readings and remarks save", [](TDM &dm, const QString &) {
             dm.dbHeader.next();
             core::logs::LogNotes notes;
             notes.readings = {{"Bad", "1,6", QDate(2018, 6, 1), "Meier"}, {"Flur", "2,0", {}, {}}};
             notes.remark = "Fenster gekippt";
             notes.events = {{core::logs::interruptionEvent, QDateTime(QDate(2018, 5, 24), QTime(10, 0)), "Stromausfall", "fortgesetzt"}};
             core::logs::storeLogNotes(dm, dm.dbHeader.text("site_id"), notes);
         }},
        {"reference values save", [](TDM &dm, const QString &) {
             core::logs::storeReferenceSettings(dm, {"28", "7", "1,8", "0,5", "12", "Übergeben."});
         }},
        {"screed details save", [](TDM &dm, const QString &) {
             dm.dbHeader.next();
             dm.dbScreed.edit();
             dm.dbScreed.setValue("screed_type", "Zement");
             dm.dbScreed.post();
         }},
    };
    return ops;
}

struct Fault {
    faultvfs::Kind kind;
    int code;
};

const QMap<QString, Fault> &faults()
{
    static const QMap<QString, Fault> f{
        {"read fails", {faultvfs::Kind::Read, SQLITE_IOERR_READ}},
        {"write fails", {faultvfs::Kind::Write, SQLITE_IOERR_WRITE}},
        {"disk full", {faultvfs::Kind::Write, SQLITE_FULL}},
        {"sync fails", {faultvfs::Kind::Sync, SQLITE_IOERR_FSYNC}},
        {"lock busy", {faultvfs::Kind::Lock, SQLITE_BUSY}},
        {"lock fails", {faultvfs::Kind::Lock, SQLITE_IOERR_LOCK}},
    };
    return f;
}

// Every row of a table, in stored order.
QString dumpTable(sqlite3 *db, const char *table)
{
    sqlite3_stmt *stmt = nullptr;
    // An issue's identifier is new at every run: the rest of its row tells it.
    const QHash<QString, QString> withoutIds{
        {"ProtocolIssues", "site_id, issue_kind, issue_number, issue_date, issue_time, created_by, file_name, page_count, sha256"},
        {"CmReadings", "site_id, reading_order, measuring_point, cm_percent, measured_on, measured_by"},
        {"LogRemarks", "site_id, event_kind, event_date, event_time, remark, measure"}};
    const QString columns = withoutIds.value(QLatin1String(table), QStringLiteral("*"));
    sqlite3_prepare_v2(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, table).toUtf8().constData(), -1, &stmt,
                       nullptr);
    QStringList rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
            values << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        rows << values.join(QLatin1Char('|'));
    }
    sqlite3_finalize(stmt);
    return rows.join(QLatin1Char('\n'));
}

// Every table of the file, read over one connection (an open costs much under Wine).
QStringList fileContent(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QStringList tables;
    for (const char *table : {"Settings", "LogHeader", "LogData", "Programs", "ScreedDetails", "LogProgram", "LogOriginal",
                              "ProtocolIssues", "CmReadings", "LogRemarks", "CompanyLogo"})
        tables << dumpTable(db, table);
    sqlite3_close(db);
    return tables;
}

// The logs of a summary: each header line with its data lines.
QList<QStringList> logsOf(const QStringList &summary)
{
    QList<QStringList> logs;
    for (const QString &line : summary) {
        if (line.startsWith("H "))
            logs.append(QStringList{line});
        else
            logs.last().append(line);
    }
    return logs;
}

// What the import promises: the logs of earlier files complete; the last log
// stored either complete or, for the file that failed, its header and a
// prefix of its lines without an end date; nothing else.
QString importBrokenPromise(const QStringList &got, const QStringList &expected)
{
    const QList<QStringList> have = logsOf(got);
    const QList<QStringList> want = logsOf(expected);
    if (have.size() > want.size())
        return "more logs than the import stores";
    for (int i = 0; i + 1 < have.size(); ++i) {
        if (have.at(i) != want.at(i))
            return QStringLiteral("log %1 is not complete").arg(i);
    }
    if (have.isEmpty())
        return {};
    const QStringList &last = have.last();
    const QStringList &full = want.at(have.size() - 1);
    if (last == full)
        return {};
    QString header = full.first();
    header = header.left(header.lastIndexOf('|') + 1);   // no end date
    if (last.first() != header)
        return "the interrupted log's header is not its header without an end date: " + last.first();
    for (int i = 1; i < last.size(); ++i) {
        if (i >= full.size() || last.at(i) != full.at(i))
            return "the interrupted log's lines are not a prefix of its lines";
    }
    return {};
}

QList<QVariantList> rowsOf(const TableObject &t)
{
    QList<QVariantList> rows;
    for (int r = 0; r < t.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < t.fields().size(); ++f)
            row << t.valueAt(r, f);
        rows << row;
    }
    return rows;
}

// The table objects hold what a fresh read of the file gives, with a current row that exists.
QString differenceFromFile(TDM &dm, const QString &path)
{
    for (TableObject *t : {&dm.dbPostavke, &dm.dbHeader, &dm.dbData, &dm.dbPrograms, &dm.dbScreed, &dm.dbLogProgram, &dm.dbIssues}) {
        if (t->isEditing())
            t->cancel();   // a failed post leaves its row pending, as it should
        const int current = t->currentIndex();
        if (t->isEmpty() ? current != -1 : (current < 0 || current >= t->recordCount()))
            return QStringLiteral("%1: current row %2 of %3").arg(t->definition().name).arg(current).arg(t->recordCount());
    }
    TDM fresh;
    fresh.openDatabase(path);
    fresh.dbHeader.setFilterSQL(dm.dbHeader.filterSQL());
    if (!dm.dbHeader.isEmpty() && !fresh.dbHeader.locate("site_id", dm.dbHeader.value("site_id")))
        return "the current log is not in the file";
    const QList<std::pair<TableObject *, TableObject *>> pairs{
        {&dm.dbPostavke, &fresh.dbPostavke}, {&dm.dbHeader, &fresh.dbHeader}, {&dm.dbData, &fresh.dbData},
        {&dm.dbPrograms, &fresh.dbPrograms}, {&dm.dbScreed, &fresh.dbScreed}, {&dm.dbLogProgram, &fresh.dbLogProgram},
        {&dm.dbIssues, &fresh.dbIssues}};
    for (const auto &[mine, file] : pairs) {
        if (rowsOf(*mine) != rowsOf(*file))
            return mine->definition().name + " differs from the file";
    }
    return {};
}

// A log is stored with its program copy and its original file or not at all:
// no stored log of the import lacks either, and neither is kept without its log.
QString keepsakesBrokenPromise(const QString &path)
{
    const QStringList checks{
        "SELECT count(*) FROM LogHeader h WHERE h.site_id NOT IN ('h1','h2','h3') AND"
        " (NOT EXISTS (SELECT 1 FROM LogProgram p WHERE p.site_id = h.site_id)"
        "  OR NOT EXISTS (SELECT 1 FROM LogOriginal o WHERE o.site_id = h.site_id))",
        "SELECT count(*) FROM LogProgram p WHERE NOT EXISTS (SELECT 1 FROM LogHeader h WHERE h.site_id = p.site_id)",
        "SELECT count(*) FROM LogOriginal o WHERE NOT EXISTS (SELECT 1 FROM LogHeader h WHERE h.site_id = o.site_id)"};
    for (const QString &check : checks) {
        if (testsupport::querySingle(path, check) != QLatin1String("0"))
            return "half stored: " + check;
    }
    return {};
}

QString integrity(const QString &path)
{
    return testsupport::querySingle(path, "PRAGMA integrity_check");
}

// The backups are whole and hold the file as it was before the operation; no
// temporary file stays, beside the file or in the backup folder.
QString backupsBrokenPromise(const QString &path, const QStringList &before)
{
    const QDir folder(core::localfile::backupFolderOf(path));
    for (const QDir &dir : {QFileInfo(path).dir(), folder}) {
        for (const QString &name : dir.entryList(QDir::Files)) {
            if (name.contains(".tmp") || name.contains("wiederhergestellt") || name.contains(".~"))
                return "a temporary file stayed: " + name;
        }
    }
    for (const QString &name : folder.entryList({"*.db"}, QDir::Files)) {
        const QString backup = folder.filePath(name);
        if (integrity(backup) != QLatin1String("ok"))
            return name + " is not whole";
        if (fileContent(backup) != before)
            return name + " does not hold the file as it was";
    }
    return {};
}

} // namespace

class TestFaultInjection : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_fixture;
    QString m_logs;
    int m_runs = 0;

    QString m_pristineSource;

    // Each run starts from the fixture alone: no backup, copy aside or copy record of an earlier run
    // (they would pile up and be checked again at every later run).
    QString freshCopy()
    {
        const QString path = m_dir.filePath("run.db");
        for (const QString &database : {path, restoreSource()}) {
            QFile::remove(database);
            QFile::remove(database + "-journal");
            QDir(core::localfile::backupFolderOf(database)).removeRecursively();
        }
        QFile::copy(m_fixture, path);
        QFile::copy(m_pristineSource, restoreSource());
        return path;
    }

    // Opened, with the full check of the file answered before a fault is armed.
    static void open(TDM &dm, const QString &path)
    {
        dm.openDatabase(path);
        dm.awaitFullCheck();
    }

private slots:
    void initTestCase()
    {
        faultvfs::install();
        m_fixture = testsupport::LogDatabaseBuilder(m_dir, "fixture.db")
                        .log("h1", "Alpha", 0, {{"start_date", QDate(2018, 5, 24)}})
                        .log("h2", "Beta", 1)
                        .log("h3", "Gamma", 0)
                        .line("d1", "h1", {{"message", "a"}})
                        .line("d2", "h1", {{"message", "b"}})
                        .line("d3", "h2", {{"message", "c"}})
                        .line("d4", "h3", {{"message", "d"}})
                        .row(core::schema::programs(), {{"program_id", "p1"}, {"program_name", "Eins"}, {"days", 1}})
                        .row(core::schema::programs(), {{"program_id", "p2"}, {"program_name", "Zwei"}, {"days", 2}})
                        .row(core::schema::screedDetails(), {{"site_id", "h1"}, {"screed_type", "Anhydrit"}})
                        .row(core::schema::screedDetails(), {{"site_id", "h3"}, {"screed_type", "Zement"}})
                        .path();
        QDir().mkpath(m_dir.filePath("logs"));
        m_logs = m_dir.filePath("logs");
        QFile good(m_logs + "/a-good.csv");
        good.open(QIODevice::WriteOnly);
        // In a folder of its own: a copy writes its record into the source, whose
        // backups then go beside it, not among the file's.
        QDir().mkpath(m_dir.filePath("quelle"));
        restoreSource() = m_dir.filePath("quelle/restore-source.db");
        QFile::copy(m_fixture, restoreSource());
        testsupport::LogDatabaseBuilder(restoreSource())
            .log("h4", "Delta", 0)
            .line("d5", "h4", {{"message", "e"}})
            .line("d6", "h4", {{"message", "f"}})
            .row(core::schema::screedDetails(), {{"site_id", "h4"}, {"screed_type", "Anhydrit"}})
            .row(core::schema::logProgram(), {{"site_id", "h4"}, {"program_name", "Eins"}, {"days", 1}})
            .row(core::schema::logOriginal(), {{"site_id", "h4"}, {"file_name", "d.csv"}, {"file_size", 3},
                                               {"sha256", QString(64, QLatin1Char('b'))}, {"packed_content", "AAAAAw=="}})
            .row(core::schema::protocolIssues(), {{"issue_id", "i4"}, {"site_id", "h4"}, {"issue_kind", "Protokoll"},
                                                  {"issue_number", 1}, {"sha256", QString(64, QLatin1Char('c'))}})
            .row(core::schema::cmReadings(), {{"reading_id", "r4"}, {"site_id", "h4"}, {"reading_order", 1},
                                              {"measuring_point", "Bad"}, {"cm_percent", "1,6"}})
            .row(core::schema::logRemarks(), {{"remark_id", "k4"}, {"site_id", "h4"}, {"event_kind", "log"},
                                              {"remark", "Fenster gekippt"}});
        m_pristineSource = m_dir.filePath("restore-source-pristine.db");
        QFile::copy(restoreSource(), m_pristineSource);
        good.write("SN1;24.05.2018;14:30;Estrich;Start\r\n24.05.2018;14:31;20C;18C\r\n24.05.2018;14:32;21C;19C\r\n"
                   "24.05.2018;14:33;22C;20C\r\n25.05.2018;08:00;Ende\r\n");
        good.close();
        QFile bad(m_logs + "/b-bad.csv");
        bad.open(QIODevice::WriteOnly);
        bad.write("SN2;26.05.2018;10:00;Estrich;Start\r\n26.05.2018;10:01;20C;18C\r\n26.05.2018;10:02;20C;x\r\n27.05.2018;08:00;Ende\r\n");
        bad.close();
    }

    void cleanupTestCase()
    {
        qInfo("fault-injection table: %d operations x %d kinds of fault, %d runs with a fault struck",
              int(operations().size()), int(faults().size()), m_runs);
    }

    void everyOperationUnderEveryFault_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("fault");
        // TARV_FAULT_SHARD=k/n runs every nth row from the kth on, so that the table's parts run side by side.
        const QStringList shard = qEnvironmentVariable("TARV_FAULT_SHARD", QStringLiteral("0/1")).split(QLatin1Char('/'));
        const int part = shard.value(0).toInt();
        const int parts = qMax(1, shard.value(1).toInt());
        int row = 0;
        for (const QString &op : operations().keys()) {
            for (const QString &fault : faults().keys()) {
                if (row++ % parts == part)
                    QTest::newRow(qPrintable(op + " / " + fault)) << op << fault;
            }
        }
    }

    void everyOperationUnderEveryFault()
    {
        QFETCH(QString, operation);
        QFETCH(QString, fault);
        const Operation &op = operations().value(operation);
        const Fault f = faults().value(fault);
        const bool isImport = operation.startsWith("import");
        // The restore puts another file in the place of the one the table objects read.
        const bool isRestore = operation == "restore";

        // What the operation stores when nothing fails.
        QStringList before, after, importedLogs;
        {
            const QString path = freshCopy();
            before = fileContent(path);
            TDM dm;
            if (!isRestore)
                open(dm, path);
            try {
                op(dm, isRestore ? path : m_logs);
            } catch (const core::common::Error &) {
                QVERIFY2(isImport, "the operation fails without a fault");
            }
            after = fileContent(path);
            importedLogs = testimport::logSummary(path);
        }

        for (int n = 1;; ++n) {
            QVERIFY2(n < 5000, "the operation never runs clean");
            const QString path = freshCopy();
            TDM dm;
            if (!isRestore)
                open(dm, path);
            QString error;
            faultvfs::arm(f.kind, n, f.code);
            try {
                op(dm, isRestore ? path : m_logs);
            } catch (const core::common::Error &e) {
                error = e.text();
            }
            faultvfs::disarm();
            const bool struck = faultvfs::fired();
            const QString where = QStringLiteral("%1 at call %2 (%3)").arg(fault).arg(n).arg(error.isEmpty() ? "no error" : error);

            QVERIFY2(isRestore || (dm.con.isOpen() && !dm.con.inTransaction()),
                     qPrintable("transaction left open: " + where));
            QCOMPARE(integrity(path), QStringLiteral("ok"));
            const QStringList content = fileContent(path);
            if (isImport) {
                QCOMPARE(content.at(0), before.at(0));
                QCOMPARE(content.at(3), before.at(3));
                const QString broken = importBrokenPromise(testimport::logSummary(path), importedLogs);
                QVERIFY2(broken.isEmpty(), qPrintable(broken + ": " + where));
                const QString half = keepsakesBrokenPromise(path);
                QVERIFY2(half.isEmpty(), qPrintable(half + ": " + where));
            } else {
                QVERIFY2(content == before || content == after, qPrintable("stored half: " + where));
                // A failure is never reported as success. (A compound operation
                // may fail after its write was stored: a refresh whose read fails.)
                if (error.isEmpty())
                    QVERIFY2(content == after, qPrintable("reported as done but not stored: " + where));
            }
            const QString backups = backupsBrokenPromise(path, before);
            QVERIFY2(backups.isEmpty(), qPrintable(backups + ": " + where));
            const QString difference = isRestore ? QString() : differenceFromFile(dm, path);
            QVERIFY2(difference.isEmpty(), qPrintable(difference + ": " + where));
            if (!struck) {
                if (!isImport)
                    QCOMPARE(error, QString());
                break;
            }
            ++m_runs;
        }
    }
};

TARV_TEST_GUILESS_MAIN(TestFaultInjection)
#include "test_fault_injection.moc"
