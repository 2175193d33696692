// Copying between databases: what the target lacks is copied whole, what one side changed travels, what both changed is a conflict, a failed log leaves nothing.
#include "core/common/error.h"
#include "core/logs/copy_database.h"
#include "core/db/create_database.h"
#include "core/data/data_module.h"
#include "core/schema/schema.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using core::logs::CopyReport;
using core::data::TDM;
using testsupport::execSql;
using testsupport::querySingle;

namespace {

// Every row of a table that meets where, each column as stored, in stored order.
QString rowsOf(const QString &path, const core::schema::TableDef &table, const QString &where = QStringLiteral("1=1"))
{
    QStringList columns;
    for (const core::schema::FieldDef &field : table.fields)
        columns << field.name;
    return testsupport::queryRows(path, QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                            .arg(columns.join(QLatin1Char(',')), table.name, where))
        .join(QLatin1Char('\n'));
}

// The whole content of a database, table by table.
QStringList contentOf(const QString &path)
{
    QStringList tables;
    for (const core::schema::TableDef *table : core::schema::allTables())
        tables << rowsOf(path, *table);
    tables << rowsOf(path, core::schema::screedDetails());
    return tables;
}

QString countsText(const core::logs::CopyCounts &c)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(c.copied).arg(c.updated).arg(c.skipped).arg(c.changedInTarget).arg(c.withoutKey);
}

// copied/taken over/alike/changed in the target/without key for logs,
// programs and settings; then the rows listed, a line each.
QString reportText(const CopyReport &r)
{
    QString text = QStringLiteral("logs %1, programs %2, settings %3").arg(countsText(r.logs), countsText(r.programs), countsText(r.settings));
    for (const QString &row : r.conflicts)
        text += QStringLiteral("\nKonflikt: ") + row;
    for (const QString &row : r.deletedInSource)
        text += QStringLiteral("\nin der Quelle gelöscht: ") + row;
    for (const QString &row : r.deletedInTarget)
        text += QStringLiteral("\nim Ziel gelöscht: ") + row;
    return text;
}

} // namespace

class TestCopyDatabase : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_from;
    QString m_to;

    // A database with its screed details table, as the program leaves it after its first opening.
    QString madeDatabase(const QString &name)
    {
        QFile::remove(m_dir.filePath(name));
        const QString path = testsupport::makeDatabase(m_dir, name);
        TDM dm;
        dm.openDatabase(path);
        return path;
    }

    static void fill(const QString &path)
    {
        testsupport::LogDatabaseBuilder(path)
            .log("s1", "Alpha", 1, {{"site_address", "Weg 1\nOrt"}, {"report_date", QDate(2024, 3, 5)},
                                    {"boiler_serial", "SN1"}, {"program_name", "Estrich"}, {"start_date", QDate(2024, 3, 1)}})
            .log("s2", "Beta", 0, {{"boiler_serial", "SN2"}, {"start_date", QDate(2024, 4, 1)}})
            .line("d1", "s1", {{"message", "Start"}, {"log_date", QDate(2024, 3, 1)}, {"log_time", QTime(14, 30)}})
            .line("d2", "s1", {{"set_temp", 20}, {"boiler_temp", 18}, {"log_date", QDate(2024, 3, 1)}, {"log_time", QTime(14, 31)}})
            .line("d3", "s1", {{"set_temp", -5}, {"log_date", QDate(2024, 3, 2)}, {"log_time", QTime(0, 0)}})
            .line("d4", "s2", {{"set_temp", 30}, {"boiler_temp", 31}, {"log_date", QDate(2024, 4, 1)}, {"log_time", QTime(8, 0)}})
            .line("d5", "s2", {{"message", "Ende"}, {"log_date", QDate(2024, 4, 2)}, {"log_time", QTime(9, 15, 30)}})
            .row(core::schema::screedDetails(), {{"site_id", "s1"}, {"screed_type", "Zement"}, {"laying_date", QDate(2024, 2, 1)}})
            .program("p1", "Eins", 3, "20,30,40", 1, 25)
            .program("p2", "Zwei", 1, "25", QVariant(), QVariant())
            .row(core::schema::settings(), {{"setting_id", "company.fax"}, {"settings_name", "Fax"}, {"settings_order", 5},
                                            {"settings_value", "0123 457"}});
        // Rows without a key, as an older program left them: the table objects never write such a row.
        execSql(path, QStringLiteral(
            "INSERT INTO LogHeader (site_id, site_name, log_status) VALUES (NULL,'ohne Schlüssel',1);"
            "INSERT INTO Programs (program_id, program_name, days, sequence, end_temperature) VALUES (NULL,'ohne Schlüssel',2,'20,20',25);"));
        // The company's data as typed in the settings.
        execSql(path, QStringLiteral(
            "UPDATE Settings SET settings_value='Heizung GmbH' WHERE setting_id='company.name';"
            "UPDATE Settings SET settings_value='0123 456' WHERE setting_id='company.phone';"
            "UPDATE Settings SET settings_value='' WHERE setting_id='company.email';"));
    }

    static CopyReport copyBetween(const QString &from, const QString &to)
    {
        TDM source;
        source.openDatabase(from);
        TDM target;
        target.openDatabase(to);
        CopyReport report;
        core::logs::copyDatabase(source, target, report);
        return report;
    }

    CopyReport copy() { return copyBetween(m_from, m_to); }

private slots:
    void init()
    {
        m_from = madeDatabase(QStringLiteral("from.db"));
        fill(m_from);
        m_to = madeDatabase(QStringLiteral("to.db"));
    }

    // What the target lacks comes over whole; what it holds (by site_id,
    // program_id, a setting with a value) stays as it is. A second run
    // copies nothing and changes nothing.
    void copiesWhatTheTargetLacks_data()
    {
        QTest::addColumn<QString>("target");    // SQL run on the target first
        QTest::addColumn<QString>("first");     // the first run's report
        QTest::addColumn<QString>("second");    // the second run's report
        QTest::addColumn<QString>("copiedLogs");   // site_ids that come over whole

        QTest::newRow("fresh target") << QString()
            << "logs 2/0/0/0/1, programs 2/0/0/0/1, settings 1/2/2/0/0"
            << "logs 0/0/2/0/1, programs 0/0/2/0/1, settings 0/0/5/0/0" << "s1,s2";
        // Held differently before any copy between the two: conflicts, left as they are.
        const QString conflicts = QStringLiteral(
            "\nKonflikt: Aufzeichnung „Alpha“, Seriennummer SN1, Programm Start 01.03.2024 (s1)"
            "\nKonflikt: Aufheizprogramm „Zwei“ (p2)\nKonflikt: Firmenangabe „Firmenname“");
        // The target as another PC's program left it.
        QTest::newRow("target holding some") << QStringLiteral(
            "INSERT INTO LogHeader (site_id, site_name, log_status) VALUES ('s1','Ziel-Alpha',0),('t1','Eigenes',0);"
            "INSERT INTO LogData (record_id, site_id, message) VALUES ('z1','s1','eigene Zeile'),('z2','t1','x');"
            "INSERT INTO Programs (program_id, program_name, days) VALUES ('p2','Ziel-Zwei',7);"
            "UPDATE Settings SET settings_value='Ziel GmbH' WHERE setting_id='company.name';")
            << "logs 1/0/0/0/1, programs 1/0/0/0/1, settings 1/1/2/0/0" + conflicts
            << "logs 0/0/1/0/1, programs 0/0/1/0/1, settings 0/0/4/0/0" + conflicts << "s2";
    }

    void copiesWhatTheTargetLacks()
    {
        QFETCH(QString, target);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, copiedLogs);
        if (!target.isEmpty())
            execSql(m_to, target);
        const QStringList before = contentOf(m_to);
        const QStringList source = contentOf(m_from);

        QCOMPARE(reportText(copy()), first);
        for (const QString &siteId : copiedLogs.split(QLatin1Char(','))) {
            const QString where = QStringLiteral("site_id='%1'").arg(siteId);
            for (const core::schema::TableDef *table : {&core::schema::logHeader(), &core::schema::logData(), &core::schema::screedDetails()})
                QCOMPARE(rowsOf(m_to, *table, where), rowsOf(m_from, *table, where));
        }
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_id IS NULL")), QStringLiteral("0"));
        // The target's own rows are untouched: the log s1 and program p2 it held, its company name.
        if (!target.isEmpty()) {
            QCOMPARE(rowsOf(m_to, core::schema::logData(), QStringLiteral("site_id IN ('s1','t1')")),
                     QStringLiteral("'z1','s1',NULL,NULL,'eigene Zeile',NULL,NULL\n'z2','t1',NULL,NULL,'x',NULL,NULL"));
            QCOMPARE(querySingle(m_to, QStringLiteral("SELECT site_name FROM LogHeader WHERE site_id='s1'")), QStringLiteral("Ziel-Alpha"));
            QCOMPARE(querySingle(m_to, QStringLiteral("SELECT program_name||days FROM Programs WHERE program_id='p2'")), QStringLiteral("Ziel-Zwei7"));
        }
        QCOMPARE(rowsOf(m_to, core::schema::programs(), QStringLiteral("program_id='p1'")),
                 rowsOf(m_from, core::schema::programs(), QStringLiteral("program_id='p1'")));
        QCOMPARE(testsupport::queryColumn(m_to, QStringLiteral("SELECT setting_id||'='||COALESCE(settings_value,'') FROM Settings "
                                                               "ORDER BY settings_order")).join(QLatin1Char(';')),
                 QStringLiteral("company.name=%1;company.address=;company.phone=0123 456;company.email=;company.fax=0123 457")
                     .arg(target.isEmpty() ? "Heizung GmbH" : "Ziel GmbH"));
        QCOMPARE(contentOf(m_from), source);
        QVERIFY(contentOf(m_to) != before);

        const QStringList afterFirst = contentOf(m_to);
        QCOMPARE(reportText(copy()), second);
        QCOMPARE(contentOf(m_to), afterFirst);
    }

    void logoGoesToATargetWithoutOne_data()
    {
        QTest::addColumn<QString>("source");   // the logos as stored (base64); empty: none
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("after");
        QTest::newRow("target without") << "UXVlbGxl" << QString() << "UXVlbGxl";
        QTest::newRow("target's own stays") << "UXVlbGxl" << "WmllbA==" << "WmllbA==";
        QTest::newRow("source without") << QString() << "WmllbA==" << "WmllbA==";
        QTest::newRow("neither") << QString() << QString() << QString();
    }

    // The company's logo comes over when the target has none; a second run changes nothing.
    void logoGoesToATargetWithoutOne()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, after);
        const auto store = [](const QString &path, const QString &logo) {
            if (!logo.isEmpty())
                execSql(path, QStringLiteral("INSERT INTO CompanyLogo (logo_id, logo_content) VALUES ('company', '%1')").arg(logo));
        };
        store(m_from, source);
        store(m_to, target);
        const auto logoOf = [](const QString &path) {
            return testsupport::queryColumn(path, QStringLiteral("SELECT logo_content FROM CompanyLogo")).join(QLatin1Char(';'));
        };
        const int settingsBefore = copy().settings.copied;
        QCOMPARE(logoOf(m_to), after);
        QCOMPARE(logoOf(m_from), source);
        QCOMPARE(copy().settings.copied, 0);
        QCOMPARE(settingsBefore, 1 + (source.isEmpty() || !target.isEmpty() ? 0 : 1));
        QCOMPARE(logoOf(m_to), after);
    }

    // A log that cannot be stored whole leaves nothing of itself; the logs
    // before it stay, the report tells them, and a run after the cause is
    // gone copies the rest.
    void failedLogLeavesNothing()
    {
        testsupport::refuseWrites(m_to, QStringLiteral("LogData"), QStringLiteral("INSERT"), QStringLiteral("Platte voll"),
                                  QStringLiteral("NEW.record_id='d5'"));
        const QStringList before = contentOf(m_to);
        TDM from;
        from.openDatabase(m_from);
        TDM to;
        to.openDatabase(m_to);
        CopyReport report;
        QCOMPARE(testsupport::errorOf([&] { core::logs::copyDatabase(from, to, report); }),
                 QStringLiteral("Die Aufzeichnung s2 wurde nicht kopiert: Platte voll"));
        QCOMPARE(reportText(report), QStringLiteral("logs 1/0/0/0/0, programs 0/0/0/0/0, settings 0/0/0/0/0"));
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM LogHeader WHERE site_id='s2'")), QStringLiteral("0"));
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM LogData WHERE site_id='s2'")), QStringLiteral("0"));
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM LogData WHERE site_id='s1'")), QStringLiteral("3"));
        QCOMPARE(contentOf(m_to).at(3), before.at(3));   // no program either
        QVERIFY(!to.con.inTransaction());
        // The target's table objects show what it holds.
        QCOMPARE(to.dbHeader.recordCount(), 1);

        testsupport::allowWrites(m_to, QStringLiteral("LogData"), QStringLiteral("INSERT"));
        CopyReport rest;
        core::logs::copyDatabase(from, to, rest);
        QCOMPARE(reportText(rest), QStringLiteral("logs 1/0/1/0/1, programs 2/0/0/0/1, settings 1/2/2/0/0"));
        QCOMPARE(rowsOf(m_to, core::schema::logData(), QStringLiteral("site_id='s2'")),
                 rowsOf(m_from, core::schema::logData(), QStringLiteral("site_id='s2'")));
    }

    // Changed on either side after the first copy, there and back: what one
    // side changed travels (protocol fields, status, screed details,
    // programs, company data), what both changed is a conflict left as it is
    // on both, a deletion is listed and never repeated on the other side.
    void changesTravelBothWays()
    {
        QCOMPARE(reportText(copy()), QStringLiteral("logs 2/0/0/0/1, programs 2/0/0/0/1, settings 1/2/2/0/0"));
        // Each side's own changes, as the other program would make them.
        execSql(m_from, QStringLiteral(
            "UPDATE LogHeader SET site_name='Alpha neu' WHERE site_id='s1';"
            "UPDATE ScreedDetails SET screed_type='Anhydrit' WHERE site_id='s1';"
            "UPDATE Programs SET program_name='Eins A' WHERE program_id='p1';"
            "UPDATE Settings SET settings_value='Neu GmbH' WHERE setting_id='company.name';"));
        execSql(m_to, QStringLiteral(
            "UPDATE LogHeader SET reference='R-7', log_status=1 WHERE site_id='s2';"
            "INSERT INTO ScreedDetails (site_id, screed_type) VALUES ('s2','Zement');"
            "UPDATE Programs SET program_name='Eins B' WHERE program_id='p1';"
            "DELETE FROM Programs WHERE program_id='p2';"));

        QCOMPARE(reportText(copy()), QStringLiteral(
            "logs 0/1/0/1/1, programs 0/0/0/0/1, settings 0/1/4/0/0"
            "\nKonflikt: Aufheizprogramm „Eins A“ (p1)"
            "\nim Ziel gelöscht: Aufheizprogramm „Zwei“ (p2)"));
        QCOMPARE(testsupport::queryRows(m_to, QStringLiteral("SELECT h.site_name, s.screed_type FROM LogHeader h "
                                                             "JOIN ScreedDetails s ON s.site_id = h.site_id WHERE h.site_id='s1'")),
                 QStringList{"'Alpha neu','Anhydrit'"});
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT settings_value FROM Settings WHERE setting_id='company.name'")),
                 QStringLiteral("Neu GmbH"));
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT program_name FROM Programs WHERE program_id='p1'")), QStringLiteral("Eins B"));
        QCOMPARE(querySingle(m_to, QStringLiteral("SELECT count(*) FROM Programs WHERE program_id='p2'")), QStringLiteral("0"));

        // And back: the target's changes reach the source; the conflict and the deletion stay as they are.
        QCOMPARE(reportText(copyBetween(m_to, m_from)), QStringLiteral(
            "logs 0/1/1/0/0, programs 0/0/0/0/0, settings 0/0/5/0/0"
            "\nKonflikt: Aufheizprogramm „Eins B“ (p1)"
            "\nin der Quelle gelöscht: Aufheizprogramm „Zwei“ (p2)"));
        QCOMPARE(testsupport::queryRows(m_from, QStringLiteral("SELECT h.reference, h.log_status, s.screed_type FROM LogHeader h "
                                                               "JOIN ScreedDetails s ON s.site_id = h.site_id WHERE h.site_id='s2'")),
                 QStringList{"'R-7',1,'Zement'"});
        QCOMPARE(querySingle(m_from, QStringLiteral("SELECT program_name FROM Programs WHERE program_id='p1'")), QStringLiteral("Eins A"));
        QCOMPARE(querySingle(m_from, QStringLiteral("SELECT count(*) FROM Programs WHERE program_id='p2'")), QStringLiteral("1"));

        // Nothing left to carry either way; the conflict is still told.
        const QStringList from = contentOf(m_from);
        const QStringList to = contentOf(m_to);
        QCOMPARE(reportText(copy()), QStringLiteral(
            "logs 0/0/2/0/1, programs 0/0/0/0/1, settings 0/0/5/0/0"
            "\nKonflikt: Aufheizprogramm „Eins A“ (p1)"
            "\nim Ziel gelöscht: Aufheizprogramm „Zwei“ (p2)"));
        QCOMPARE(contentOf(m_from), from);
        QCOMPARE(contentOf(m_to), to);
    }

    // The tables a log keeps beside its header, each changed after the first
    // copy on the source (Q), on the target (Z), on both (B) or on neither
    // (-), in the order of keptTables(); copied there, back and there again.
    // One side's change reaches the other whichever way the copy runs first,
    // both sides' changes are a conflict named with the table and left as
    // they are on both, and each table goes its own way, whatever the log's
    // other tables do. A change adds a row or changes one, marked by its
    // side; in the last case the log's rows are removed instead, and removed
    // on both sides they are alike.
    void logTablesTravelBothWays_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("there");   // logTables counts of the first copy after the changes
        QTest::addColumn<QString>("back");    // of the copy back
        QTest::addColumn<QStringList>("conflicts");
        QTest::newRow("three changed in the source, three in the target") << "QQQZZZ" << false << "0/3/0/3/0" << "0/3/3/0/0" << QStringList();
        QTest::newRow("the same the other way") << "ZZZQQQ" << false << "0/3/0/3/0" << "0/3/3/0/0" << QStringList();
        QTest::newRow("all changed on both sides") << "BBBBBB" << false << "0/0/0/0/0" << "0/0/0/0/0"
            << QStringList{"Programm zur Zeit des Imports", "Originaldatei", "ausgegebene Protokolle", "CM-Messungen", "Bemerkungen",
                           "Gerätedaten"};
        QTest::newRow("one each way, one on both") << "QZB---" << false << "0/1/3/1/0" << "0/1/4/0/0"
                                                   << QStringList{"ausgegebene Protokolle"};
        QTest::newRow("rows removed") << "B--QZ-" << true << "0/1/3/1/0" << "0/1/3/0/0" << QStringList();
    }

    void logTablesTravelBothWays()
    {
        QFETCH(QString, sides);
        QFETCH(bool, removed);
        QFETCH(QString, there);
        QFETCH(QString, back);
        QFETCH(QStringList, conflicts);
        using namespace core::schema;
        const QList<const TableDef *> kept{&logProgram(), &logOriginal(), &protocolIssues(), &cmReadings(), &logRemarks(), &runFigures()};
        const QStringList changes{
            "UPDATE LogProgram SET program_name = 'Estrich %1', days = 4 WHERE site_id = 's1'",
            "UPDATE LogOriginal SET file_name = 's1-%1.csv' WHERE site_id = 's1'",
            "INSERT INTO ProtocolIssues (issue_id, site_id, issue_kind, issue_number, issue_date, created_by, sha256)"
            " VALUES ('i%1', 's1', 'Protokoll', 2, '2024-03-07', 'PC %1', 'c%1')",
            "INSERT INTO CmReadings (reading_id, site_id, reading_order, measuring_point, cm_percent, measured_on)"
            " VALUES ('r%1', 's1', 2, 'Flur %1', '2,%1', '2024-03-08')",
            "UPDATE LogRemarks SET remark = 'Tür offen %1' WHERE site_id = 's1'",
            "UPDATE RunFigures SET fault_messages = %1 WHERE site_id = 's1'",
        };
        testsupport::LogDatabaseBuilder(m_from).batch([](testsupport::LogDatabaseBuilder &b) {
            b.row(logProgram(), {{"site_id", "s1"}, {"program_name", "Estrich"}, {"days", 3}, {"sequence", "20,30,40"}, {"end_temperature", 25}})
                .row(logOriginal(), {{"site_id", "s1"}, {"file_name", "s1.csv"}, {"file_size", 12}, {"sha256", QString(64, QLatin1Char('a'))},
                                     {"packed_content", "eA=="}})
                .row(protocolIssues(), {{"issue_id", "i0"}, {"site_id", "s1"}, {"issue_kind", "Kurzprotokoll"}, {"issue_number", 1},
                                        {"issue_date", QDate(2024, 3, 6)}, {"issue_time", QTime(10, 0)}, {"created_by", "Max"},
                                        {"file_name", "a.pdf"}, {"page_count", 3}, {"sha256", QString(64, QLatin1Char('b'))}})
                .row(cmReadings(), {{"reading_id", "r0"}, {"site_id", "s1"}, {"reading_order", 1}, {"measuring_point", "Bad"},
                                    {"cm_percent", "1,6"}, {"measured_on", QDate(2024, 3, 5)}, {"measured_by", "Max"}})
                .row(logRemarks(), {{"remark_id", "k0"}, {"site_id", "s1"}, {"event_kind", "log"}, {"remark", "Fenster gekippt"}})
                .row(runFigures(), {{"site_id", "s1"}, {"run_seconds", 86400}, {"run_days", 2}, {"fault_messages", 0}});
        });
        const auto rowsOfLog = [&](const QString &path) {
            QStringList tables;
            for (const TableDef *table : kept)
                tables << rowsOf(path, *table, QStringLiteral("site_id = 's1'"));
            return tables;
        };
        // Both logs come over whole with what they keep; nothing more to count.
        QCOMPARE(countsText(copy().logTables), QStringLiteral("0/0/0/0/0"));
        const QStringList before = rowsOfLog(m_from);
        QCOMPARE(rowsOfLog(m_to), before);

        const auto change = [&](int i, int side) {
            return removed ? QStringLiteral("DELETE FROM %1 WHERE site_id = 's1'").arg(kept.at(i)->name) : changes.at(i).arg(side);
        };
        for (int i = 0; i < kept.size(); ++i) {
            if (sides.at(i) == QLatin1Char('Q') || sides.at(i) == QLatin1Char('B'))
                execSql(m_from, change(i, 1));
            if (sides.at(i) == QLatin1Char('Z') || sides.at(i) == QLatin1Char('B'))
                execSql(m_to, change(i, 2));
        }
        const QStringList source = rowsOfLog(m_from);
        const QStringList target = rowsOfLog(m_to);
        QStringList named;
        for (const QString &caption : conflicts)
            named << "Aufzeichnung „Alpha“, Seriennummer SN1, Programm Start 01.03.2024 (s1): " + caption;

        // The target's window on the log sees what came over.
        TDM from;
        from.openDatabase(m_from);
        TDM to;
        to.openDatabase(m_to);
        QVERIFY(to.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("s1")));
        CopyReport report;
        core::logs::copyDatabase(from, to, report);
        QCOMPARE(countsText(report.logTables), there);
        QCOMPARE(report.conflicts, named);
        QCOMPARE(to.dbIssues.recordCount(), querySingle(m_to, QStringLiteral("SELECT count(*) FROM ProtocolIssues WHERE site_id = 's1'")).toInt());
        QCOMPARE(to.dbLogProgram.text(QStringLiteral("program_name")),
                 querySingle(m_to, QStringLiteral("SELECT program_name FROM LogProgram WHERE site_id = 's1'")));

        const CopyReport returned = copyBetween(m_to, m_from);
        QCOMPARE(countsText(returned.logTables), back);
        QCOMPARE(returned.conflicts, named);
        QCOMPARE(reportText(returned).section(QLatin1Char('\n'), 0, 0), QStringLiteral("logs 0/0/2/0/0, programs 0/0/2/0/0, settings 0/0/5/0/0"));
        QCOMPARE(copy().logTables.updated, 0);

        // Each table as the side that changed it holds it, on both; in conflict, as each held it.
        const QStringList inSource = rowsOfLog(m_from);
        const QStringList inTarget = rowsOfLog(m_to);
        for (int i = 0; i < kept.size(); ++i) {
            const QChar side = sides.at(i);
            const QString table = kept.at(i)->name + QStringLiteral(": ");
            QCOMPARE(table + inSource.at(i), table + (side == QLatin1Char('Z') ? target : source).at(i));
            QCOMPARE(table + inTarget.at(i), table + (side == QLatin1Char('Q') ? source : target).at(i));
            if (side == QLatin1Char('-'))
                QCOMPARE(inTarget.at(i), before.at(i));
        }
    }

    // A laptop's file goes up to the server and comes down into another
    // file: every value arrives as it was stored.
    void fileToServerAndBack()
    {
        if (!testsupport::onServer())
            QSKIP("needs the test server");
        const QString file = m_dir.filePath(QStringLiteral("laptop.db"));
        const QString back = m_dir.filePath(QStringLiteral("back.db"));
        for (const QString &path : {file, back}) {
            QFile::remove(path);
            core::db::createDatabase(path);
            TDM dm;
            dm.openDatabase(path);
        }
        fill(file);
        QCOMPARE(reportText(copyBetween(file, m_to)), QStringLiteral("logs 2/0/0/0/1, programs 2/0/0/0/1, settings 1/2/2/0/0"));
        QCOMPARE(reportText(copyBetween(m_to, back)), QStringLiteral("logs 2/0/0/0/0, programs 2/0/0/0/0, settings 1/2/2/0/0"));
        const QString keyed[] = {QStringLiteral("site_id IS NOT NULL"), QStringLiteral("site_id IS NOT NULL"),
                                 QStringLiteral("program_id IS NOT NULL"), QStringLiteral("1=1")};
        const core::schema::TableDef *tables[] = {&core::schema::logHeader(), &core::schema::logData(), &core::schema::programs(),
                                          &core::schema::settings()};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rowsOf(back, *tables[i], keyed[i]), rowsOf(file, *tables[i], keyed[i]));
        QCOMPARE(rowsOf(back, core::schema::screedDetails()), rowsOf(file, core::schema::screedDetails()));
    }
};

TARV_TEST_GUILESS_MAIN(TestCopyDatabase)
#include "test_copy_database.moc"
