// Two programs on one database: a change or deletion of a row that the other changed or deleted since it was read is refused, never overwrites.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/db/create_database.h"
#include "core/schema/schema.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using core::data::TableObject;
using core::data::TDM;
using testsupport::errorOf;
using testsupport::execSql;
using testsupport::querySingle;

namespace {

// The messages name the row as the user knows it, never the table.
const QString changedUpdate = QStringLiteral("%1 wurde inzwischen an anderer Stelle geändert. Die Änderung wurde nicht gespeichert; "
                                             "angezeigt wird jetzt, was die Datenbank enthält.");
const QString goneUpdate = QStringLiteral("%1 wurde inzwischen an anderer Stelle gelöscht. Die Änderung wurde nicht gespeichert.");
const QString changedDelete = QStringLiteral("%1 wurde inzwischen an anderer Stelle geändert und deshalb nicht gelöscht; angezeigt "
                                             "wird jetzt, was die Datenbank enthält.");
const QString goneDelete = QStringLiteral("%1 wurde inzwischen an anderer Stelle gelöscht.");

QString captionOf(const QString &table)
{
    for (const core::schema::TableDef *def : core::schema::allTables()) {
        if (def->name == table)
            return def->rowCaption;
    }
    return {};
}

// The table objects of a data module by table name.
TableObject &tableOf(TDM &dm, const QString &table)
{
    if (table == QLatin1String("Programs"))
        return dm.dbPrograms;
    if (table == QLatin1String("Settings"))
        return dm.dbPostavke;
    return dm.dbHeader;
}

// The row each case works on, and a text field of it that both programs edit.
struct Target {
    QString table;
    QString field;
    QString where;   // finds the row in the file
};

Target targetOf(const QString &name)
{
    if (name == QLatin1String("Programs"))
        return {name, QStringLiteral("program_name"), QStringLiteral("program_id='p1'")};
    if (name == QLatin1String("Settings"))
        return {name, QStringLiteral("settings_value"), QStringLiteral("setting_id='company.name'")};
    if (name == QLatin1String("LogHeader without key"))
        return {QStringLiteral("LogHeader"), QStringLiteral("site_name"), QStringLiteral("site_id IS NULL")};
    return {name, QStringLiteral("site_name"), QStringLiteral("site_id='h1'")};
}

// What the other program does to the row: through its own table object, as
// the other window program would.
void otherWrites(TableObject &other, const QString &what, const QString &field)
{
    if (what == QLatin1String("change")) {
        other.edit();
        other.setValue(field, QStringLiteral("vom anderen"));
        other.post();
    } else if (what == QLatin1String("delete")) {
        other.remove();
    } else if (what == QLatin1String("post without change")) {
        other.edit();
        other.setValue(field, other.value(field));
        other.post();
    }
}

} // namespace

class TestTwoPrograms : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TDM> m_one;
    std::unique_ptr<TDM> m_other;

    QString query(const QString &sql) { return querySingle(m_path, sql); }

    static void openOn(std::unique_ptr<TDM> &dm, const QString &path)
    {
        dm = std::make_unique<TDM>();
        dm->openDatabase(path);
        dm->awaitFullCheck();
    }

    // Moves both programs' table objects to the target row.
    void bothAt(const Target &target, TableObject *&one, TableObject *&other)
    {
        one = &tableOf(*m_one, target.table);
        other = &tableOf(*m_other, target.table);
        const QString rowid = query(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(target.table, target.where));
        for (TableObject *t : {one, other}) {
            int row = 0;
            while (row < t->recordCount() && t->valueAt(row, t->fields().size()).toString() != rowid)
                ++row;
            QVERIFY2(row < t->recordCount(), qPrintable(target.where));
            t->moveTo(row);
        }
    }

private slots:
    void init()
    {
        m_one.reset();
        m_other.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_path = testsupport::makeDatabase(m_dir);
        testsupport::LogDatabaseBuilder(m_path)
            .log("h1", "Alpha", 1, {{"report_date", QDate(2024, 3, 1)}})
            .row(core::schema::logHeader(), {{"site_name", QStringLiteral("ohne Schlüssel")}, {"log_status", 0}})
            .log("h2", "Beta", 0)
            .program("p1", "Eins", 3, "20,30", QVariant(), QVariant())
            .program("p2", "Zwei", 1, "25", QVariant(), QVariant());
        execSql(m_path, QStringLiteral("UPDATE Settings SET settings_value='Firma' WHERE setting_id='company.name';"));
        openOn(m_one, m_path);
        openOn(m_other, m_path);
    }

    void cleanup()
    {
        m_one.reset();
        m_other.reset();
    }

    // The other program changed or deleted the row after this one read it:
    // this one's change or deletion is refused with what happened, the file
    // keeps the other's state and this one shows it. A post that changed no
    // value is no change.
    void writeAfterTheOthersWrite_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("message");   // empty: the write goes through
        for (const char *target : {"LogHeader", "LogHeader without key", "Programs", "Settings"}) {
            const auto row = [&](const char *other, const char *write, const QString &message) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2, then %3").arg(target, other, write)))
                    << QString::fromUtf8(target) << QString::fromUtf8(other) << QString::fromUtf8(write) << message;
            };
            const QString table = targetOf(QString::fromUtf8(target)).table;
            row("change", "update", changedUpdate.arg(captionOf(table)));
            row("delete", "update", goneUpdate.arg(captionOf(table)));
            row("post without change", "update", {});
            row("nothing", "update", {});
            if (QByteArray(target) != "Settings") {
                row("change", "delete", changedDelete.arg(captionOf(table)));
                row("delete", "delete", goneDelete.arg(captionOf(table)));
                row("post without change", "delete", {});
            }
        }
    }

    void writeAfterTheOthersWrite()
    {
        QFETCH(QString, target);
        QFETCH(QString, other);
        QFETCH(QString, write);
        QFETCH(QString, message);
        const Target t = targetOf(target);
        TableObject *one = nullptr;
        TableObject *two = nullptr;
        bothAt(t, one, two);
        const int rowsBefore = one->recordCount();
        const QString count = QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(t.table, t.where);
        const QString value = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.field, t.table, t.where);

        otherWrites(*two, other, t.field);
        const QString fileBefore = query(value);
        const QString countBefore = query(count);
        QString error;
        if (write == QLatin1String("update")) {
            one->edit();
            one->setValue(t.field, QStringLiteral("von diesem"));
            error = errorOf([&] { one->post(); });
        } else {
            error = errorOf([&] { one->remove(); });
        }

        QCOMPARE(one->state(), TableObject::State::Browse);
        if (message.isEmpty()) {
            QCOMPARE(error, QStringLiteral("(no error)"));
            if (write == QLatin1String("update"))
                QCOMPARE(query(value), QStringLiteral("von diesem"));
            else
                QCOMPARE(query(count), QStringLiteral("0"));
            return;
        }
        QCOMPARE(error, message);
        // Nothing overwritten, nothing deleted.
        QCOMPARE(query(count), countBefore);
        QCOMPARE(query(value), fileBefore);
        // This program shows what the file holds.
        QCOMPARE(one->recordCount(), rowsBefore - (other == QLatin1String("delete") ? 1 : 0));
        if (other == QLatin1String("change")) {
            QCOMPARE(one->value(t.field).toString(), QStringLiteral("vom anderen"));
            // Now that it shows the other's value, its own change goes through.
            one->edit();
            one->setValue(t.field, QStringLiteral("von diesem"));
            one->post();
            QCOMPARE(query(value), QStringLiteral("von diesem"));
        }
    }

    // The other program's write lands between this one's look at the row and
    // its write: the write's own condition refuses it.
    void otherWriteBetweenLookAndWrite_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("message");
        QTest::newRow("change, update") << "change" << "update" << changedUpdate.arg(QStringLiteral("Die Aufzeichnung"));
        QTest::newRow("delete, update") << "delete" << "update" << goneUpdate.arg(QStringLiteral("Die Aufzeichnung"));
        QTest::newRow("change, delete") << "change" << "delete" << changedDelete.arg(QStringLiteral("Die Aufzeichnung"));
        QTest::newRow("delete, delete") << "delete" << "delete" << goneDelete.arg(QStringLiteral("Die Aufzeichnung"));
    }

    void otherWriteBetweenLookAndWrite()
    {
        QFETCH(QString, other);
        QFETCH(QString, write);
        QFETCH(QString, message);
        const Target t = targetOf(QStringLiteral("LogHeader"));
        TableObject *one = nullptr;
        TableObject *two = nullptr;
        bothAt(t, one, two);
        // The hook runs right before the first step of a write outside a transaction.
        bool done = false;
        m_one->con.setBeforeWrite([&] {
            if (!std::exchange(done, true))
                otherWrites(*two, other, t.field);
        });
        const QString error = write == QLatin1String("update") ? errorOf([&] {
            one->edit();
            one->setValue(t.field, QStringLiteral("von diesem"));
            one->post();
        })
                                                               : errorOf([&] { one->remove(); });
        QVERIFY(done);
        QCOMPARE(error, message);
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_name='von diesem'")), QStringLiteral("0"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_id='h1'")), other == QLatin1String("delete") ? "0" : "1");
    }

    // "Protokoll löschen" of a log that the other program changed meanwhile
    // is refused whole: its lines stay with it.
    void logDeleteAfterTheOthersChange()
    {
        TableObject *one = nullptr;
        TableObject *two = nullptr;
        bothAt(targetOf(QStringLiteral("LogHeader")), one, two);
        // Another program's import, written as that program would write it.
        execSql(m_path, QStringLiteral("INSERT INTO LogData (record_id, site_id, message) VALUES ('d1','h1','a'),('d2','h1','b');"));
        otherWrites(*two, QStringLiteral("change"), QStringLiteral("site_name"));
        QCOMPARE(errorOf([&] { m_one->deleteCurrentLog(); }), changedDelete.arg(QStringLiteral("Die Aufzeichnung")));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM LogData WHERE site_id='h1'")), QStringLiteral("2"));
        QCOMPARE(query(QStringLiteral("SELECT site_name FROM LogHeader WHERE site_id='h1'")), QStringLiteral("vom anderen"));
        QVERIFY(!m_one->con.inTransaction());
        QCOMPARE(one->value("site_name").toString(), QStringLiteral("vom anderen"));
        QCOMPARE(m_one->dbData.recordCount(), 2);
    }

    // A table the other program made after this one opened (the record of
    // its first copy between two databases) is there for this one too: it is
    // found, and not made a second time.
    void aTableTheOtherMadeIsSeen()
    {
        m_one.reset();
        m_other.reset();
        execSql(m_path, QStringLiteral("DROP TABLE CopyRecord;"));
        openOn(m_one, m_path);
        openOn(m_other, m_path);
        QVERIFY(!core::db::hasTable(m_one->con, core::schema::copyRecord()));
        core::db::createTableWhenMissing(m_other->con, core::schema::copyRecord());
        QVERIFY(core::db::hasTable(m_one->con, core::schema::copyRecord()));
        QCOMPARE(errorOf([&] { core::db::createTableWhenMissing(m_one->con, core::schema::copyRecord()); }), QStringLiteral("(no error)"));
    }

    // This program's own posts, of every kind of field, are no change made
    // elsewhere: a row it inserted or changed is changed and deleted again.
    void ownWritesAreNoConflict()
    {
        TableObject &h = m_one->dbHeader;
        h.append();
        h.setValue("site_id", QStringLiteral("h9"));
        h.setValue("site_name", QStringLiteral("Ümläut ✓ 𝄞 ").repeated(30));   // cut to its size
        h.setValue("site_address", QStringLiteral("Zeile 1\nZeile 2\r\n"));
        h.setValue("report_date", QDate(2024, 2, 29));
        h.setValue("log_status", -2147483647 - 1);
        h.post();
        for (int round = 0; round < 3; ++round) {
            h.edit();
            h.setValue("reference", QStringLiteral("R-%1").arg(round));
            h.setValue("report_date", round == 1 ? QVariant() : QVariant(QDate(1, 1, 1).addYears(round * 1000)));
            h.setValue("site_address", QString());
            h.post();
        }
        QCOMPARE(query(QStringLiteral("SELECT reference FROM LogHeader WHERE site_id='h9'")), QStringLiteral("R-2"));
        h.remove();
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_id='h9'")), QStringLiteral("0"));

        TableObject &d = m_one->dbData;
        QVERIFY(m_one->dbHeader.locate("site_id", QStringLiteral("h1")));
        d.append();
        d.setValue("record_id", QStringLiteral("d9"));
        d.setValue("log_time", QTime(23, 59, 59, 999));
        d.setValue("set_temp", 2147483647);
        d.post();
        d.edit();
        d.setValue("message", QStringLiteral("geändert"));
        d.post();
        QCOMPARE(query(QStringLiteral("SELECT message || ' ' || log_time FROM LogData WHERE record_id='d9'")),
                 QStringLiteral("geändert 23:59:59.999"));
    }

    // Values in a form this program would not write (another tool filled the
    // file) read back as the same values each time: no conflict, and the
    // write finds its row.
    void storedFormsOfOtherToolsAreNoConflict_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");   // an SQL literal
        QTest::newRow("date with a time of day") << "report_date" << "'2024-03-01 00:00:00'";
        QTest::newRow("date with a T") << "report_date" << "'2024-03-01T12:00:00'";
        QTest::newRow("number as text") << "log_status" << "'1 '";
        QTest::newRow("real number") << "log_status" << "0.30000000000000004";
        QTest::newRow("large real") << "log_status" << "1.2345678901234567e300";
        QTest::newRow("integer beyond 32 bits") << "log_status" << "1099511627776";
        QTest::newRow("text in a number column") << "log_status" << "'eins'";
        QTest::newRow("text longer than its field") << "boiler_serial" << "'0123456789012345678901234567890'";
        QTest::newRow("no date at all") << "end_date" << "'irgendwann'";
    }

    void storedFormsOfOtherToolsAreNoConflict()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        if (testsupport::onServer())
            QSKIP("a server's column holds its own type only, in the one form the server gives it");
        m_one.reset();
        m_other.reset();
        execSql(m_path, QStringLiteral("UPDATE LogHeader SET %1=%2 WHERE site_id='h1'").arg(column, stored));
        openOn(m_one, m_path);
        TableObject &h = m_one->dbHeader;
        QVERIFY(h.locate("site_id", QStringLiteral("h1")));
        h.edit();
        h.setValue("reference", QStringLiteral("neu"));
        QCOMPARE(errorOf([&] { h.post(); }), QStringLiteral("(no error)"));
        QCOMPARE(query(QStringLiteral("SELECT reference FROM LogHeader WHERE site_id='h1'")), QStringLiteral("neu"));
        execSql(m_path, QStringLiteral("UPDATE LogHeader SET %1=%2 WHERE site_id='h1'").arg(column, stored));
        h.refresh();
        QCOMPARE(errorOf([&] { h.remove(); }), QStringLiteral("(no error)"));
        QCOMPARE(query(QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_id='h1'")), QStringLiteral("0"));
    }
};

TARV_TEST_GUILESS_MAIN(TestTwoPrograms)
#include "test_two_programs.moc"
