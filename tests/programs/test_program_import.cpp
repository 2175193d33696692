// Taking a stick's programs in: new, same and differing against the stored ones; all or none, also with a failing disk.
#include "core/data/data_module.h"
#include "core/schema/schema.h"
#include "core/programs/program_file_export.h"
#include "core/programs/program_file_reader.h"
#include "core/programs/program_import.h"
#include "tests/support/fault_rows.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

using core::programs::ProgramValues;
using core::programs::StoredMatch;

namespace {

// Same four values as the stored row p1 that init builds; p1's status of 1 is not part of
// ProgramValues, so this value matches p1 as Same and is skipped when taken in.
const ProgramValues kEstrich{QStringLiteral("Estrich A"), 5, QStringLiteral("20,25,30"), 20};

// The Programs rows of the file without their generated identifiers, in stored order.
QString storedPrograms(const QString &db)
{
    // Each row becomes name|days|sequence|status|end, with '-' for a null, and the rows are joined
    // by " ; " in rowid order. Init's rows give "Estrich A|5|20,25,30|1|20 ; Leer|-|-|-|-", so
    // comparing this text before and after a step shows both changed values and added rows.
    return testsupport::queryColumn(db, QStringLiteral(
        "SELECT program_name || '|' || coalesce(CAST(days AS TEXT),'-') || '|' || coalesce(sequence,'-') || '|' "
        "|| coalesce(CAST(program_status AS TEXT),'-') || '|' || coalesce(CAST(end_temperature AS TEXT),'-') FROM Programs ORDER BY rowid"))
        .join(QStringLiteral(" ; "));
}

} // namespace

// Works on core::programs directly, without widgets: matching read programs against stored ones,
// exporting and reading back, and storing the picked programs in one transaction.
class TestProgramImport : public QObject {
    Q_OBJECT

private:
    // Holds the database, the exported file and the fixture copy for the whole run.
    QTemporaryDir m_dir;
    // Path of the database in use; writtenFileReadsBackSame replaces it with a database of its
    // own.
    QString m_db;

private slots:
    void initTestCase()
    {
        // Installed once; the failing-disk test arms it for a single call and disarms it again, so
        // the other tests run without faults.
        faultvfs::install();
    }

    void init()
    {
        // QTest runs init before every test function and data row, so removing the file first lets
        // the builder start from an empty database each time.
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        // p1 carries kEstrich's values with status 1; p2 has only a name, and every other column
        // is null.
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .program("p1", "Estrich A", 5, "20,25,30", 1, 20)
                   .program("p2", "Leer", QVariant(), QVariant(), QVariant(), QVariant())
                   .path();
    }

    void match_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("days");   // 0: empty
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("end");    // 0: empty
        QTest::addColumn<int>("expected");
        QTest::newRow("equal in all four") << "Estrich A" << 5 << "20,25,30" << 20 << int(StoredMatch::Same);
        QTest::newRow("other days") << "Estrich A" << 6 << "20,25,30" << 20 << int(StoredMatch::Differs);
        // One added blank makes the sequence differ, so sequences are compared as text, not as the
        // numbers they hold.
        QTest::newRow("other sequence") << "Estrich A" << 5 << "20,25, 30" << 20 << int(StoredMatch::Differs);
        QTest::newRow("other end temperature") << "Estrich A" << 5 << "20,25,30" << 21 << int(StoredMatch::Differs);
        // Names are compared with case, so a name that differs only in case does not meet p1 and
        // counts as new.
        QTest::newRow("name in other case is another program") << "estrich a" << 5 << "20,25,30" << 20 << int(StoredMatch::New);
        // Both zeros become nullopt and the empty sequence meets p2's null sequence, so empty text
        // and null count as equal here.
        QTest::newRow("empty values equal empty values") << "Leer" << 0 << "" << 0 << int(StoredMatch::Same);
        QTest::newRow("new") << "Anhydrit" << 5 << "20" << 20 << int(StoredMatch::New);
    }

    void match()
    {
        QFETCH(QString, name);
        QFETCH(int, days);
        QFETCH(QString, sequence);
        QFETCH(int, end);
        QFETCH(int, expected);
        core::data::TDM dm;
        dm.openDatabase(m_db);
        // The stored side is the dataset's first two rows, p1 and p2, read as the import code
        // reads them.
        QList<ProgramValues> stored{core::programs::programAt(dm.dbPrograms, 0), core::programs::programAt(dm.dbPrograms, 1)};
        // A zero from the table becomes nullopt, the form a null column takes.
        const ProgramValues program{name, days ? std::optional<int>(days) : std::nullopt, sequence,
                                    end ? std::optional<int>(end) : std::nullopt};
        QCOMPARE(int(core::programs::matchStored(program, stored)), expected);
    }

    // What the program writes reads back as the same programs: blanks around a
    // text, empty texts and empty (null) values included; taking the file in stores nothing.
    void writtenFileReadsBackSame_data()
    {
        // QVariant columns let a row pass a null value as well as an empty or blank text.
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("days");
        QTest::addColumn<QVariant>("sequence");
        QTest::addColumn<QVariant>("end");
        // A default-constructed QVariant, given to the builder as the column's value.
        const QVariant null;
        QTest::newRow("plain") << QVariant("Zement") << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("blank before the name") << QVariant(" Zement") << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("blank after the name") << QVariant("Zement ") << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("tab around the name") << QVariant("\tZement\t") << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("blanks around the sequence") << QVariant("Zement") << QVariant(3) << QVariant(" 20,25,30 ") << QVariant(25);
        QTest::newRow("blanks inside the sequence") << QVariant("Zement") << QVariant(3) << QVariant("20, 25 ,30") << QVariant(25);
        QTest::newRow("blank name") << QVariant("  ") << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("empty name") << QVariant("") << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("null name") << null << QVariant(3) << QVariant("20,25,30") << QVariant(25);
        QTest::newRow("empty sequence") << QVariant("Zement") << QVariant(3) << QVariant("") << QVariant(25);
        QTest::newRow("null sequence and days") << QVariant("Zement") << null << null << QVariant(25);
        QTest::newRow("all null") << null << null << null << null;
    }

    void writtenFileReadsBackSame()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, days);
        QFETCH(QVariant, sequence);
        QFETCH(QVariant, end);
        // Init's two programs are dropped; the database holds just this one row, so the file read
        // back has one program.
        QFile::remove(m_db);
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .row(core::schema::programs(), {{"program_id", "p1"}, {"program_name", name}, {"days", days},
                                                   {"sequence", sequence}, {"end_temperature", end}})
                   .path();
        const QString file = m_dir.filePath(QStringLiteral("TARVENIK.PRG"));
        // An earlier row's file is removed, so the read below sees only what this export writes.
        QFile::remove(file);
        core::data::TDM dm;
        dm.openDatabase(m_db);
        core::programs::exportPrograms(dm, file);
        const QList<ProgramValues> read = core::programs::readProgramFile(file);
        QCOMPARE(read.size(), 1);
        // The read program is matched against programsToKeep of the stored rows and must come out
        // as "gleich": blanks, empty texts and nulls survive the trip through the file.
        QCOMPARE(core::programs::storedMatchText(core::programs::matchStored(read.first(), core::programs::programsToKeep(dm.dbPrograms))),
                 QStringLiteral("gleich"));
        const QString before = storedPrograms(m_db);
        // takeInPrograms returns how many programs it stored; a program that matches as the same
        // adds none, so the rows stay as they were.
        QCOMPARE(core::programs::takeInPrograms(dm, read), 0);
        QCOMPARE(storedPrograms(m_db), before);
    }

    void takesInNewUnlockedRowsOnce()
    {
        core::data::TDM dm;
        dm.openDatabase(m_db);
        // Same name as p1 with other values: it differs, so it is stored as a further row beside
        // p1, not over it.
        const ProgramValues changed{QStringLiteral("Estrich A"), 7, QStringLiteral("20,30"), 25};
        const ProgramValues fresh{QStringLiteral("Anhydrit"), 3, QStringLiteral("25"), 20};
        // The stored one, one that differs, a new one twice.
        QCOMPARE(core::programs::takeInPrograms(dm, {kEstrich, changed, fresh, fresh}), 2);
        // Two of the four are stored: kEstrich matches p1 and is skipped, and the second fresh is
        // skipped because the first was stored before it. The new rows come last, with a null
        // status ('-'), so they are unlocked.
        QCOMPARE(storedPrograms(m_db), QStringLiteral("Estrich A|5|20,25,30|1|20 ; Leer|-|-|-|- ; "
                                                      "Estrich A|7|20,30|-|25 ; Anhydrit|3|25|-|20"));
        // The two new rows get distinct 36-character identifiers; init's p1 and p2 are two
        // characters long and not counted.
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(DISTINCT program_id) FROM Programs "
                                                               "WHERE length(program_id)=36")),
                 QStringLiteral("2"));
        // The dataset already shows all four rows without the test refreshing it.
        QCOMPARE(dm.dbPrograms.recordCount(), 4);
        // A second reading of the same stick stores nothing.
        QCOMPARE(core::programs::takeInPrograms(dm, {kEstrich, changed, fresh}), 0);
        // Still four rows: changed and fresh now match stored rows as the same.
        QCOMPARE(dm.dbPrograms.recordCount(), 4);
    }

    // Each data row supplies a fault kind and an error code, read below as the columns kind and
    // code.
    void allOrNoneWithAFailingDisk_data() { faultvfs::addFaultRows(); }

    void allOrNoneWithAFailingDisk()
    {
        if (testsupport::onServer())
            QSKIP("The disk's faults are a local file's; the server's own faults are tested in test_server_faults.");
        QFETCH(int, kind);
        QFETCH(int, code);
        // What is stored before any taking in; after a failed call the file must read exactly the
        // same.
        const QString before = storedPrograms(m_db);
        const QList<ProgramValues> picked{{QStringLiteral("Eins"), 1, QStringLiteral("20"), 20},
                                          {QStringLiteral("Zwei"), 2, QStringLiteral("20,25"), 20},
                                          {QStringLiteral("Drei"), 3, QStringLiteral("20,25,30"), 20}};
        // What a clean call stores: the three picked programs appended after init's two, unlocked.
        const QString all = before + QStringLiteral(" ; Eins|1|20|-|20 ; Zwei|2|20,25|-|20 ; Drei|3|20,25,30|-|20");
        // A copy of the starting database; each round restores m_db from it, so every call begins
        // from the same rows.
        const QString fixture = m_dir.filePath(QStringLiteral("fixture.db"));
        QFile::remove(fixture);
        QVERIFY(QFile::copy(m_db, fixture));
        // Round n makes the n-th disk call fail. The rounds go on until one ends without the fault
        // firing, which means the call finished in fewer than n disk calls, so each disk call the
        // taking in makes has failed once. The bound of 500 ends a loop that never gets there.
        for (int n = 1;; ++n) {
            QVERIFY2(n < 500, "the taking in never runs clean");
            QFile::remove(m_db);
            QVERIFY(QFile::copy(fixture, m_db));
            core::data::TDM dm;
            dm.openDatabase(m_db);
            QString error;
            // Armed after openDatabase, so opening the file is never the call that fails.
            faultvfs::arm(faultvfs::Kind(kind), n, code);
            try {
                // A failed call ends in core::common::Error; its text marks the round as failed
                // for the checks below.
                core::programs::takeInPrograms(dm, picked);
            } catch (const core::common::Error &e) {
                error = e.text();
            }
            // Disarmed before the checks, so their own reads of the file are neither counted nor
            // failed.
            faultvfs::disarm();
            const QString where = QStringLiteral("call %1: %2").arg(n).arg(error);
            // No transaction may stay open on the connection, whether the call failed or not.
            QVERIFY2(!dm.con.inTransaction(), qPrintable("transaction left open, " + where));
            const QString stored = storedPrograms(m_db);
            // All or none: a clean round stores all three programs, and a failed one leaves
            // exactly the rows of before.
            QVERIFY2(stored == (error.isEmpty() ? all : before), qPrintable(stored + ", " + where));
            // The dataset must agree: five rows after a clean round, the starting two after a
            // failure.
            QCOMPARE(dm.dbPrograms.recordCount(), error.isEmpty() ? 5 : 2);
            if (!faultvfs::fired())
                break;
        }
    }
};

TARV_TEST_GUILESS_MAIN(TestProgramImport)
#include "test_program_import.moc"
