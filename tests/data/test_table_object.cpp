// Table objects: states, the settle rule, filters, master-detail, key addressing, conversions.
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "tests/support/regional_fixtures.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using core::data::TableObject;
using testsupport::errorOf;
using testsupport::execSql;
using testsupport::querySingle;

// Tests the table objects of the data module: QtTest calls init before each slot, so each slot
// starts from the same freshly built file: logs h1, h2 and h3 with status 0, 1 and null; lines d1
// and d2 under h1 and d3 under h2; and programs p1 and p2.
class TestTableObject : public QObject {
    Q_OBJECT

private:
    // Holds the database file for the whole test object; init removes and rebuilds the file inside
    // it before each slot.
    QTemporaryDir m_dir;
    // Path of the built file; query, execSql and the other helpers use it to read and write apart
    // from the table objects of m_dm.
    QString m_path;
    // Data module under test, rebuilt in init so that no state from one slot reaches the next.
    std::unique_ptr<core::data::TDM> m_dm;

    // Reads one value through the file path rather than through the module's table objects, so
    // what it returns is what is stored, not what the object holds.
    QString query(const char *sql) { return querySingle(m_path, QString::fromUtf8(sql)); }

private slots:
    // QtTest runs this before every test slot, and _data rows count as separate runs, so each row
    // starts from the same fixture.
    void init()
    {
        // The old module is destroyed first, while its file still exists, and only then is the
        // file removed.
        m_dm.reset();
        // Removing the file makes the builder create it anew rather than add to rows left by the
        // previous slot.
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_path = testsupport::LogDatabaseBuilder(m_dir)
                     .log("h1", "Alpha", 0)
                     .log("h2", "Beta", 1)
                     .log("h3", "Gamma", QVariant())
                     .line("d1", "h1", {{"message", "a"}})
                     .line("d2", "h1", {{"message", "b"}})
                     .line("d3", "h2", {{"message", "c"}})
                     .row(core::schema::programs(), {{"program_id", "p1"}, {"program_name", "Eins"}})
                     .row(core::schema::programs(), {{"program_id", "p2"}, {"program_name", "Zwei"}})
                     .path();
        // A new module on the new file starts each table object at its first row, and several
        // tests depend on that (dbData shows h1's two lines).
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->openDatabase(m_path);
    }

    void settingsComeInSettingsOrder()
    {
        // The update goes through another connection, so the refresh below is needed before the
        // object shows the new order.
        execSql(m_path, QStringLiteral("UPDATE Settings SET settings_order = 10 WHERE setting_id='company.name';"));
        m_dm->dbPostavke.refresh();
        QStringList ids;
        for (int i = 0; i < m_dm->dbPostavke.recordCount(); ++i)
            ids << m_dm->dbPostavke.valueAt(i, 0).toString();
        // company.name moved from its place to order 10 and now comes last, so the rows follow
        // settings_order.
        QCOMPARE(ids, QStringList({"company.address", "company.phone", "company.email", "company.name"}));
    }

    void textIsCutToItsSizeInCharacters()
    {
        auto &h = m_dm->dbHeader;
        h.edit();
        h.setValue("boiler_serial", QString(30, QChar(0x00E4)));   // 30 "ä", 60 bytes in UTF-8
        h.post();
        // The 60 bytes in UTF-8 are cut to 20 "ä", so the field's size counts characters; a cut by
        // bytes would give 10.
        QCOMPARE(query("SELECT boiler_serial FROM LogHeader WHERE site_id='h1'"), QString(20, QChar(0x00E4)));
    }

    // Four cases of the settle rule: a pending edit or new row is posted only if a value was set,
    // and dropped otherwise.
    void settleRule_data()
    {
        QTest::addColumn<bool>("append");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("nameOfH1");
        QTest::addColumn<QString>("headerRows");
        // Columns: whether to append, whether to set a value, the expected name of h1 in the file,
        // and the expected count of header rows.
        QTest::newRow("changed edit is posted") << false << true << "Neu" << "3";
        QTest::newRow("unchanged edit is dropped") << false << false << "Alpha" << "3";
        QTest::newRow("changed new row is posted") << true << true << "Alpha" << "4";
        QTest::newRow("unchanged new row is dropped") << true << false << "Alpha" << "3";
    }

    // Leaves a row pending with edit or append, then moves with first(), which settles it; the
    // move must end in browse state at row 0 whatever was settled.
    void settleRule()
    {
        QFETCH(bool, append);
        QFETCH(bool, change);
        QFETCH(QString, nameOfH1);
        QFETCH(QString, headerRows);
        auto &h = m_dm->dbHeader;
        if (append)
            h.append();
        else
            h.edit();
        if (change)
            h.setValue("site_name", QStringLiteral("Neu"));
        h.first();
        QCOMPARE(h.state(), TableObject::State::Browse);
        QCOMPARE(h.currentIndex(), 0);
        QCOMPARE(query("SELECT site_name FROM LogHeader WHERE site_id='h1'"), nameOfH1);
        QCOMPARE(query("SELECT count(*) FROM LogHeader"), headerRows);
        // The object's count must match the file, so a dropped new row is taken out of the object
        // as well.
        QCOMPARE(h.recordCount(), headerRows.toInt());
    }

    void appendAndRefreshSettleToo()
    {
        auto &p = m_dm->dbPrograms;
        p.edit();
        p.setValue("program_name", QStringLiteral("Geändert"));
        p.append();   // posts the changed row first
        QCOMPARE(query("SELECT program_name FROM Programs WHERE program_id='p1'"), QStringLiteral("Geändert"));
        // The row just appended gets only its key p3 set; refresh must post it before reading, and
        // current stays on p3 afterwards.
        p.setValue("program_id", QStringLiteral("p3"));
        p.refresh();  // posts the new row, then reads again
        QCOMPARE(query("SELECT count(*) FROM Programs"), QStringLiteral("3"));
        QCOMPARE(p.recordCount(), 3);
        QCOMPARE(p.value("program_id").toString(), QStringLiteral("p3"));
    }

    // A take-over lets a control hand over text still being typed before a post or settle, so that
    // text counts as a change.
    void typedTextIsTakenOverBeforePostAndSettle()
    {
        auto &h = m_dm->dbHeader;
        QObject control;
        QString typing = QStringLiteral("getippt");
        m_dm->dsHeader.addTakeOver(&control, [&] {
            // The guard means a later call, once the value is already taken over, sets nothing
            // more.
            if (h.value("site_name").toString() != typing)
                h.setValue("site_name", typing);
        });
        h.edit();
        h.next();   // nothing was set yet: only the take-over makes the row changed
        QCOMPARE(query("SELECT site_name FROM LogHeader WHERE site_id='h1'"), typing);
        // Removed before control and typing, both local, go out of scope, since the callback
        // captures them by reference.
        m_dm->dsHeader.removeTakeOver(&control);
    }

    // readCount counts the object's reads of the file, so the checks below show how many queries a
    // filter change costs.
    void filterRequeriesOnlyWhenItChanges()
    {
        auto &h = m_dm->dbHeader;
        const int reads = h.readCount();
        h.setFilterSQL(QStringLiteral("log_status=0"));
        h.setFilterSQL(QStringLiteral("log_status=0"));
        // The second call, with the same filter, causes no read: two calls, one read.
        QCOMPARE(h.readCount(), reads + 1);
        // Of the three logs only h1 has status 0.
        QCOMPARE(h.recordCount(), 1);
        h.setFilterSQL(QStringLiteral("log_status=1"));
        // A new filter reads again, and current becomes the only matching row, h2.
        QCOMPARE(h.value("site_id").toString(), QStringLiteral("h2"));
        h.setFilterSQL(QString());
        QCOMPARE(h.recordCount(), 3);   // the empty status shows only without a filter
    }

    // A filter change drops the pending edit rather than posting it, unlike a move.
    void filterChangeDropsPendingRow()
    {
        auto &h = m_dm->dbHeader;
        h.edit();
        h.setValue("site_name", QStringLiteral("verloren"));
        h.setFilterSQL(QStringLiteral("log_status=0"));
        QCOMPARE(h.state(), TableObject::State::Browse);
        // Both the object and the file still show "Alpha", so the set value was neither kept nor
        // stored.
        QCOMPARE(h.value("site_name").toString(), QStringLiteral("Alpha"));
        QCOMPARE(query("SELECT site_name FROM LogHeader WHERE site_id='h1'"), QStringLiteral("Alpha"));
    }

    // A filter the database rejects throws with the column named, and the object falls back to the
    // filter it had.
    void failedFilterRestoresThePreviousOne()
    {
        auto &h = m_dm->dbHeader;
        h.setFilterSQL(QStringLiteral("log_status=1"));
        QVERIFY(errorOf([&] { h.setFilterSQL(QStringLiteral("no_such_column=1")); }).contains("no_such_column"));
        QCOMPARE(h.filterSQL(), QStringLiteral("log_status=1"));
        QVERIFY(h.isActive());
        // The previous filter is not only remembered but read again: the object is active and
        // shows its one status-1 row.
        QCOMPARE(h.recordCount(), 1);
    }

    // dbData shows only the lines of dbHeader's current row and follows each move: h1 has 2, h2
    // has 1, h3 has none.
    void detailFollowsTheMaster()
    {
        auto &h = m_dm->dbHeader;
        auto &d = m_dm->dbData;
        QCOMPARE(d.recordCount(), 2);
        h.next();
        QCOMPARE(d.recordCount(), 1);
        QCOMPARE(d.value("message").toString(), QStringLiteral("c"));
        h.next();
        QCOMPARE(d.recordCount(), 0);
        h.setFilterSQL(QStringLiteral("log_status=5"));   // no current master row: no details
        QCOMPARE(d.recordCount(), 0);
        h.setFilterSQL(QString());
        // Clearing the filter brings back h1 as current, and with it its two lines.
        QCOMPARE(d.recordCount(), 2);
    }

    // A detail row appended under a newly posted master takes the master's key without being given
    // it.
    void appendedDetailTakesTheMasterKey()
    {
        auto &h = m_dm->dbHeader;
        auto &d = m_dm->dbData;
        h.append();
        h.setValue("site_id", QStringLiteral("h9"));
        h.post();
        // The new master h9 has no lines yet, so the detail is empty after the post.
        QCOMPARE(d.recordCount(), 0);
        d.append();
        d.setValue("record_id", QStringLiteral("d9"));
        d.post();
        // site_id was never set on d9; it came from the current master row.
        QCOMPARE(query("SELECT site_id FROM LogData WHERE record_id='d9'"), QStringLiteral("h9"));
        // Moving away and back makes the detail read its lines again from the file, and one is
        // found.
        h.first();
        h.last();
        QCOMPARE(d.recordCount(), 1);
    }

    // A whole row in one step: converted and cut like set values, linked to
    // the master, stored, and told to listeners only once it is in place.
    void appendRecordStoresAWholeRow()
    {
        auto &d = m_dm->dbData;
        d.edit();
        d.setValue("message", QStringLiteral("pending"));
        QStringList heard;
        // Records, at each signal, the current index, key and count, and checks browse state, so
        // any listener must see the new row already in place and the pending edit settled.
        const auto hear = [&](const char *signal, int row) {
            heard << QStringLiteral("%1 %2: current %3, %4, %5 rows")
                         .arg(signal).arg(row).arg(d.currentIndex()).arg(d.value("record_id").toString()).arg(d.recordCount());
            QCOMPARE(d.state(), TableObject::State::Browse);
        };
        connect(&d, &TableObject::rowInserted, this, [&](int row) { hear("rowInserted", row); });
        connect(&d, &TableObject::currentChanged, this, [&](int row) { hear("currentChanged", row); });
        // Values go by field position: record_id d9, site_id left null and taken from master h1,
        // set_temp 21, boiler_temp as text "18", 200 characters of message, date and time.
        d.appendRecord({QStringLiteral("d9"), QVariant(), 21, QStringLiteral("18"), QString(200, 'm'), QDate(2018, 5, 24), QTime(14, 30)});
        disconnect(&d, nullptr, this, nullptr);
        // d9 lands at index 2 after d1 and d2; rowInserted comes before currentChanged, and both
        // see 3 rows with d9 current.
        QCOMPARE(heard, QStringList({"rowInserted 2: current 2, d9, 3 rows", "currentChanged 2: current 2, d9, 3 rows"}));
        QCOMPARE(query("SELECT message FROM LogData WHERE record_id='d1'"), QStringLiteral("pending"));   // settled first
        // The text "18" became an integer, the 200 characters were cut to 128, and date and time
        // were stored in ISO form.
        QCOMPARE(query("SELECT site_id || '|' || set_temp || '|' || boiler_temp || '|' || length(message) || '|' || log_date || '|' || log_time "
                       "FROM LogData WHERE record_id='d9'"),
                 QStringLiteral("h1|21|18|128|2018-05-24|14:30:00"));
        // The object holds the converted integer 18, not the text that was given.
        QCOMPARE(d.valueAt(2, d.fieldIndex("boiler_temp")), QVariant(18));
    }

    // Two ways appendRecord can fail: a value that does not convert, or the database refusing the
    // insert; the expected error text is compared whole.
    void appendRecordThatFailsChangesNothing_data()
    {
        QTest::addColumn<QString>("boilerTemp");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("error");
        QTest::newRow("value that does not convert")
            << "18.5" << false << "'18.5' is not a valid integer value for field ' Kesseltemperatur (°C)'";
        QTest::newRow("database refuses the row") << "18" << true << "voll";
    }
    // Whichever way it fails, appendRecord must leave no trace: no signal, no extra row, the same
    // current row and state, and nothing stored.
    void appendRecordThatFailsChangesNothing()
    {
        QFETCH(QString, boilerTemp);
        QFETCH(bool, refused);
        QFETCH(QString, error);
        if (refused)
            testsupport::refuseWrites(m_path, QStringLiteral("LogData"), QStringLiteral("INSERT"), QStringLiteral("voll"));
        auto &d = m_dm->dbData;
        // Current is moved to index 1 so the check below can show it was not moved by the failed
        // append.
        d.next();
        int heard = 0;
        connect(&d, &TableObject::rowInserted, this, [&] { ++heard; });
        QCOMPARE(errorOf([&] { d.appendRecord({QStringLiteral("d9"), QVariant(), 21, boilerTemp}); }), error);
        disconnect(&d, nullptr, this, nullptr);
        QCOMPARE(heard, 0);
        QCOMPARE(d.recordCount(), 2);
        QCOMPARE(d.currentIndex(), 1);
        QCOMPARE(d.state(), TableObject::State::Browse);
        // The file still holds only the three fixture lines.
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("3"));
    }

    // The import's append-only writes: nothing of them is held until asked
    // for; then the file's rows of the current log are read once, the last
    // written current. A row that fails passes its failure on, the rows
    // before it stay written, and the listeners hear of it all the same.
    void appendUnheldReadsWhenAsked_data()
    {
        // The third row's boiler_temp decides the case; "18.5" fails to convert, and lastStored
        // names the row expected current afterwards.
        QTest::addColumn<QString>("thirdBoilerTemp");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("lastStored");
        QTest::newRow("all stored") << "18" << "(no error)" << "u2";
        QTest::newRow("third fails") << "18.5" << "'18.5' is not a valid integer value for field ' Kesseltemperatur (°C)'" << "u1";
    }
    // Three rows go in through appendUnheld, which takes a count and a callback returning row i,
    // and the test checks when the object reads them back.
    void appendUnheldReadsWhenAsked()
    {
        QFETCH(QString, thirdBoilerTemp);
        QFETCH(QString, error);
        QFETCH(QString, lastStored);
        auto &d = m_dm->dbData;
        const QList<QList<QVariant>> rows{{QStringLiteral("u0"), QVariant(), 20, 18},
                                          {QStringLiteral("u1"), QVariant(), 21, 18},
                                          {QStringLiteral("u2"), QVariant(), 22, thirdBoilerTemp}};
        int resets = 0;
        connect(&d, &TableObject::rowsReset, this, [&] { ++resets; });
        const int readsBefore = d.readCount();
        // errorOf yields "(no error)" when nothing was thrown, which the first case expects.
        QCOMPARE(errorOf([&] { d.appendUnheld(int(rows.size()), [&](int i) -> const QList<QVariant> & { return rows.at(i); }); }), error);
        disconnect(&d, nullptr, this, nullptr);
        // Listeners hear one reset for the whole run, also when the third row fails.
        QCOMPARE(resets, 1);
        // No read has happened yet: the written rows are not held until something asks.
        QCOMPARE(d.readCount(), readsBefore);
        // h1 already has 2 lines; all three rows make 5, and a failure at u2 leaves u0 and u1, so
        // 4.
        const int stored = lastStored == QLatin1String("u2") ? 5 : 4;
        QCOMPARE(d.recordCount(), stored);
        // Asking for the count caused exactly one read.
        QCOMPARE(d.readCount(), readsBefore + 1);
        // The last row written, u2 or u1, is current, at the end of the read rows.
        QCOMPARE(d.currentIndex(), stored - 1);
        QCOMPARE(d.value("record_id").toString(), lastStored);
        // site_id was left null in every row and filled from the master h1.
        QCOMPARE(d.value("site_id").toString(), QStringLiteral("h1"));
        QCOMPARE(d.state(), TableObject::State::Browse);
        QCOMPARE(query("SELECT count(*) FROM LogData WHERE site_id = 'h1'"), QString::number(stored));
        // Moving on and back reads as ever.
        m_dm->dbHeader.next();
        m_dm->dbHeader.prior();
        QCOMPARE(d.recordCount(), stored);
        // After moving back, the rows come from an ordinary read, which starts at row 0.
        QCOMPARE(d.currentIndex(), 0);
    }

    // The typed append stores what appendRecord stores for the same values,
    // on a server through its bulk path too: a text with the characters a
    // bulk row escapes and longer than its field, a number given as text,
    // an empty temperature, a date and a time.
    void typedAppendStoresAsAppendRecord()
    {
        auto &d = m_dm->dbData;
        // Backslash, tab, newline, carriage return, a trailing space and 130 x's, so the text is
        // longer than the 128 characters the field keeps.
        const QString message = QStringLiteral("Störung \\ 1\t2\n3\r4 ") + QString(130, QLatin1Char('x'));
        const QDate date(2024, 2, 29);
        const QTime time(23, 59, 58);
        // Both appends run in one transaction; on failure it is rolled back.
        m_dm->storeInTransaction(QString(), core::data::TDM::OnFailure::RollBack, [&] {
            // r1 goes through appendRecord with boiler_temp null and site_id left to the master.
            d.appendRecord({QStringLiteral("r1"), QVariant(), 21, QVariant(), message, date, time});
            // r2 gives the same values through the typed overload: each setter takes a field index
            // from requiredFieldIndex, and site_id is again left unset.
            d.appendUnheld(1, [&](int, TableObject::UnheldRow &row) {
                row.setText(d.requiredFieldIndex(QStringLiteral("record_id")), QStringLiteral("r2"));
                row.setText(d.requiredFieldIndex(QStringLiteral("set_temp")), QStringLiteral("21"));
                // An empty text for the integer field stores NULL, matching the null given for r1.
                row.setText(d.requiredFieldIndex(QStringLiteral("boiler_temp")), QString());
                row.setText(d.requiredFieldIndex(QStringLiteral("message")), message);
                row.setDate(d.requiredFieldIndex(QStringLiteral("log_date")), date);
                row.setTime(d.requiredFieldIndex(QStringLiteral("log_time")), time);
            });
        });
        const QStringList rows = testsupport::queryRows(
            m_path, QStringLiteral("SELECT site_id, set_temp, boiler_temp, message, log_date, log_time FROM LogData "
                                   "WHERE record_id IN ('r1', 'r2') ORDER BY record_id"));
        QCOMPARE(rows.size(), 2);
        // Both rows must match in every selected column, ordered r1 then r2.
        QCOMPARE(rows.at(1), rows.at(0));
        // The message is cut to its first 128 characters, escapes included.
        QCOMPARE(querySingle(m_path, QStringLiteral("SELECT message FROM LogData WHERE record_id = 'r2'")), message.left(128));
        // The shared form starts with site h1, set_temp 21 and boiler_temp NULL.
        QVERIFY2(rows.at(0).startsWith(QStringLiteral("'h1',21,NULL,")), qPrintable(rows.at(0)));
    }

    // A run of rows binds only what changes: a value one row sets and the
    // next leaves empty (a sample, then a message, then a sample) must not
    // carry over, and every row keeps the link to the master.
    void typedAppendCarriesNoValueToTheNextRow()
    {
        auto &d = m_dm->dbData;
        // Field indexes are looked up once, outside the loop, and reused for each row.
        const int recordId = d.requiredFieldIndex(QStringLiteral("record_id"));
        const int setTemp = d.requiredFieldIndex(QStringLiteral("set_temp"));
        const int message = d.requiredFieldIndex(QStringLiteral("message"));
        m_dm->storeInTransaction(QString(), core::data::TDM::OnFailure::RollBack, [&] {
            d.appendUnheld(4, [&](int i, TableObject::UnheldRow &row) {
                // Keys u0 to u3 from the row number.
                row.setText(recordId, QStringLiteral("u%1").arg(i));
                // Even rows set set_temp to 20 + i, so u0 gets 20 and u2 gets 22; odd rows set
                // only a message.
                if (i % 2 == 0)
                    row.setInteger(setTemp, 20 + i);
                else
                    row.setText(message, QStringLiteral("Meldung %1").arg(i));
                // Row 3 also sets set_temp to an empty text, which must store NULL rather than a
                // value from an earlier row.
                if (i == 3)
                    row.setText(setTemp, QString());   // set to null: stays empty
            });
        });
        // Each row has exactly what it set and h1 as site, with NULL where it set nothing.
        QCOMPARE(testsupport::queryRows(m_path, QStringLiteral("SELECT record_id, site_id, set_temp, message FROM LogData "
                                                               "WHERE record_id LIKE 'u%' ORDER BY record_id")),
                 QStringList({"'u0','h1',20,NULL", "'u1','h1',NULL,'Meldung 1'", "'u2','h1',22,NULL", "'u3','h1',NULL,'Meldung 3'"}));
    }

    // A read stepped part-way keeps its rows while other statements run on
    // the same connection (a server sends a read's rows one by one).
    void readsInterleaveWithOtherStatements()
    {
        // A read on the module's own connection, stepped once, so it stays open while the
        // transaction below runs.
        core::db::Statement lines(m_dm->con, QStringLiteral("SELECT record_id FROM LogData ORDER BY record_id"));
        QVERIFY(lines.step());
        QStringList read{lines.text(0)};
        // Inside a transaction on the same connection an append and a count run; the count sees 3
        // lines plus d9, so 4.
        m_dm->storeInTransaction(QString(), core::data::TDM::OnFailure::RollBack, [&] {
            m_dm->dbData.appendRecord({QStringLiteral("d9"), QVariant(), 21, 18});
            core::db::Statement count(m_dm->con, QStringLiteral("SELECT count(*) FROM LogData"));
            QVERIFY(count.step());
            QCOMPARE(count.integer(0), qint64(4));
        });
        while (lines.step())
            read << lines.text(0);
        // The open read goes on from where it stopped and yields only the three lines from before,
        // not d9.
        QCOMPARE(read, QStringList({"d1", "d2", "d3"}));
    }

    // Rows appended in a transaction (which a server may hold back and write
    // together) read back whole and in their order, whatever their text holds,
    // to a read between them as after the commit; the rowid each got addresses it.
    void appendsInATransactionReadBackInOrder()
    {
        auto &d = m_dm->dbData;
        // Texts with tab, newline and carriage return, with backslashes, the text "\N", non-ASCII
        // letters, and an empty text, to show that none of them is changed or lost on its way in.
        const QStringList messages = {QStringLiteral("Tab\tZeile\nEnde\r"), QStringLiteral("C:\\Logs\\N"), QStringLiteral("\\N"),
                                      QStringLiteral("Fühler äußen"), QString()};
        QString seenBetween;
        m_dm->storeInTransaction(QString(), core::data::TDM::OnFailure::RollBack, [&] {
            for (int i = 0; i < messages.size(); ++i) {
                // Keys n0 to n4, set_temp i and time 14:i, so each row can be told apart.
                d.appendRecord({QStringLiteral("n%1").arg(i), QVariant(), i, 18, messages.at(i), QDate(2018, 5, 24), QTime(14, i)});
                if (i == 1)
                    seenBetween = query("SELECT count(*) FROM LogData");   // another connection: nothing before the commit
            }
            core::db::Statement count(m_dm->con, QStringLiteral("SELECT count(*) FROM LogData WHERE site_id = 'h1'"));
            QVERIFY(count.step());
            // The module's connection already sees its uncommitted rows: h1's 2 lines plus the 5
            // new ones.
            QCOMPARE(count.integer(0), qint64(2 + messages.size()));
        });
        // The other connection saw only the 3 committed lines while the transaction was open.
        QCOMPARE(seenBetween, QStringLiteral("3"));
        QStringList stored;
        // COALESCE makes a stored NULL read as "<null>", so it could not pass for the empty text;
        // ordering by rowid checks the order of the appends.
        for (const QString &message : testsupport::queryColumn(m_path, QStringLiteral(
                 "SELECT COALESCE(message, '<null>') FROM LogData WHERE record_id LIKE 'n%' ORDER BY rowid")))
            stored << message;
        QCOMPARE(stored, messages);

        // The current row after the appends is the last one, n4, and the edit is stored on that
        // row.
        d.edit();
        d.setValue("message", QStringLiteral("geändert"));
        d.post();
        QCOMPARE(query("SELECT message FROM LogData WHERE record_id = 'n4'"), QStringLiteral("geändert"));
        // 3 lines plus 5 appends make 8; the edit changed a row and added none.
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("8"));
    }

    // A row the database refuses in the middle of a transaction fails it
    // whole, where the refusal shows (at once in the file, at the commit
    // or the next statement on a server): nothing stays stored, no
    // transaction stays open, and the table object shows what is stored.
    void refusedAppendInATransactionStoresNothing()
    {
        // Every insert into LogData is refused with "voll".
        testsupport::refuseWrites(m_path, QStringLiteral("LogData"), QStringLiteral("INSERT"), QStringLiteral("voll"));
        auto &d = m_dm->dbData;
        // The first of the three appends fails; the prefix given to storeInTransaction goes with
        // the error, and the check looks only for the refusal's text.
        const QString error = errorOf([&] {
            m_dm->storeInTransaction(QStringLiteral("Nicht gespeichert: "), core::data::TDM::OnFailure::RollBack, [&] {
                for (int i = 0; i < 3; ++i)
                    d.appendRecord({QStringLiteral("n%1").arg(i), QVariant(), i, 18});
            });
        });
        QVERIFY2(error.contains(QStringLiteral("voll")), qPrintable(error));
        // The failure leaves no transaction open on the connection.
        QVERIFY(!m_dm->con.inTransaction());
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("3"));
        // The object shows what is stored, h1's two lines, with no rows from the failed appends.
        QCOMPARE(d.recordCount(), 2);
    }

    // A changed key in an edit: the update finds the row by the key it had when read, so exactly
    // one row changes.
    void changesAddressTheKeyOfTheCurrentRow()
    {
        auto &p = m_dm->dbPrograms;
        // Moves to p2, the second program.
        p.next();
        p.edit();
        p.setValue("program_id", QStringLiteral("p2neu"));
        p.setValue("days", 7);
        p.post();
        QCOMPARE(query("SELECT count(*) FROM Programs WHERE days=7"), QStringLiteral("1"));
        QCOMPARE(query("SELECT program_id FROM Programs WHERE days=7"), QStringLiteral("p2neu"));
        // remove deletes the row by its new key p2neu, leaving p1, which becomes current at index
        // 0.
        p.remove();
        QCOMPARE(query("SELECT count(*) || ':' || min(program_id) FROM Programs"), QStringLiteral("1:p1"));
        QCOMPARE(p.currentIndex(), 0);
    }

    // Filters to no rows, so remove must throw, and edit must start a new row instead.
    void deleteAndEditOnEmptyAndNewRows()
    {
        auto &h = m_dm->dbHeader;
        h.setFilterSQL(QStringLiteral("log_status=7"));
        QCOMPARE(errorOf([&] { h.remove(); }), QStringLiteral("Cannot perform this operation on an empty dataset"));
        h.edit();   // no rows: a new row instead
        QCOMPARE(h.state(), TableObject::State::Insert);
        h.setValue("site_name", QStringLiteral("x"));
        h.remove(); // in insert state: cancels
        QCOMPARE(h.state(), TableObject::State::Browse);
        // The new row is cancelled, not stored: the object stays empty and the file keeps 3 logs.
        QCOMPARE(h.recordCount(), 0);
        QCOMPARE(query("SELECT count(*) FROM LogHeader"), QStringLiteral("3"));
    }

    // Whoever hears that a row went, or that the state changed, finds a current
    // row that exists, or none: the controls read it at once.
    void listenersFindAnExistingCurrentRow_data()
    {
        // Each case leaves the object with a current row that then goes: a new row cancelled by
        // remove, or the last stored row deleted.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("newRow");
        QTest::newRow("new row dropped in an empty set") << "log_status=7" << true;
        QTest::newRow("new row dropped after the last row") << "" << true;
        QTest::newRow("last row deleted") << "" << false;
        QTest::newRow("only row deleted") << "log_status=1" << false;
    }
    void listenersFindAnExistingCurrentRow()
    {
        QFETCH(QString, filter);
        QFETCH(bool, newRow);
        auto &h = m_dm->dbHeader;
        h.setFilterSQL(filter);
        if (newRow) {
            h.append();
            h.setValue("site_name", QStringLiteral("neu"));
        } else {
            h.last();
        }
        QStringList wrong;
        QObject listener;
        // A current index at or past the count is recorded as wrong; otherwise the field is read
        // at once, as a control would.
        const auto check = [&](const char *signal) {
            if (h.currentIndex() >= h.recordCount())
                wrong << QStringLiteral("%1: row %2 of %3").arg(signal).arg(h.currentIndex()).arg(h.recordCount());
            else
                h.value("site_name");
        };
        connect(&h, &TableObject::rowRemoved, &listener, [&] { check("rowRemoved"); });
        connect(&h, &TableObject::stateChanged, &listener, [&] { check("stateChanged"); });
        connect(&h, &TableObject::currentChanged, &listener, [&] { check("currentChanged"); });
        // In insert state remove cancels the new row; otherwise it deletes the current stored row.
        h.remove();
        QCOMPARE(wrong, QStringList());
        QCOMPARE(h.state(), TableObject::State::Browse);
    }

    // A second edit while already editing keeps the pending value; only cancel drops it and shows
    // "Alpha" again.
    void editKeepsPendingValuesWhenAlreadyEditing()
    {
        auto &h = m_dm->dbHeader;
        h.edit();
        h.setValue("site_name", QStringLiteral("erst"));
        h.edit();
        QCOMPARE(h.value("site_name").toString(), QStringLiteral("erst"));
        h.cancel();
        QCOMPARE(h.value("site_name").toString(), QStringLiteral("Alpha"));
    }

    // After a cancelled new row, the row that was current before the append, p2, is current again.
    void cancelledNewRowShowsThePreviousRowAgain()
    {
        auto &p = m_dm->dbPrograms;
        p.next();
        p.append();
        p.cancel();
        QCOMPARE(p.value("program_id").toString(), QStringLiteral("p2"));
    }

    // A posted row stays in the object though it no longer meets the filter; only a refresh reads
    // again and drops it.
    void refreshDropsRowsThatNoLongerMeetTheFilter()
    {
        auto &h = m_dm->dbHeader;
        h.setFilterSQL(QStringLiteral("log_status=0"));
        h.edit();
        h.setValue("log_status", 1);
        h.post();
        // h1 was posted with status 1 and is still shown under log_status=0.
        QCOMPARE(h.recordCount(), 1);
        h.refresh();
        QCOMPARE(h.recordCount(), 0);
    }

    // del_report deletes the lines of the log given as sid; an unknown id deletes none.
    void delReportDeletesTheLinesOfOneLog()
    {
        m_dm->del_report.setParam(QStringLiteral("sid"), QStringLiteral("nobody"));
        m_dm->del_report.execute();
        QCOMPARE(query("SELECT count(*) FROM LogData"), QStringLiteral("3"));
        m_dm->del_report.setParam(QStringLiteral("sid"), QStringLiteral("h1"));
        m_dm->del_report.execute();
        // With sid h1, d1 and d2 go and only d3 is left.
        QCOMPARE(query("SELECT count(*) || ':' || min(record_id) FROM LogData"), QStringLiteral("1:d3"));
    }

    // Columns: field, text to set, the value then stored, and the expected error; an empty error
    // means the text must convert.
    void textConvertsByFieldKind_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("error");
        // A leading space and a sign are accepted; an empty text stores NULL, which the query
        // helper reads back as an empty text.
        QTest::newRow("integer") << "days" << " -12" << "-12" << "";
        QTest::newRow("integer empty is null") << "days" << "" << "" << "";
        // The error names the field by its label where it has one, and by its field name
        // otherwise.
        QTest::newRow("integer with label") << "days" << "1x" << "" << "'1x' is not a valid integer value for field 'Number od days'";
        QTest::newRow("integer without label") << "end_temperature" << "-" << "" << "'-' is not a valid integer value for field 'end_temperature'";
    }

    void textConvertsByFieldKind()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QString, error);
        auto &p = m_dm->dbPrograms;
        p.edit();
        // The field is set to 5 first, so a refused text can be seen to leave it unchanged.
        p.setValue(field, 5);
        if (error.isEmpty()) {
            p.setText(field, text);
            p.post();
            QCOMPARE(querySingle(m_path, QStringLiteral("SELECT %1 FROM Programs WHERE program_id='p1'").arg(field)), stored);
        } else {
            QCOMPARE(errorOf([&] { p.setText(field, text); }), error);
            QCOMPARE(p.value(field).toInt(), 5);
        }
    }

    // setText and text convert by the regional settings in use: here the date reads as
    // "24.05.2018" and is stored as "2018-05-24".
    void datesAndTimesConvertAndShowRegionally()
    {
        auto &d = m_dm->dbData;
        d.edit();
        d.setText("log_date", QStringLiteral("24.05.2018"));
        d.setText("log_time", QStringLiteral("14:30"));
        d.post();
        QCOMPARE(query("SELECT log_date || ' ' || log_time FROM LogData WHERE record_id='d1'"), QStringLiteral("2018-05-24 14:30:00"));
        QCOMPARE(d.text("log_date"), QStringLiteral("24.05.2018"));
        // The time reads back with its seconds, though it was given as "14:30".
        QCOMPARE(d.text("log_time"), QStringLiteral("14:30:00"));
        d.edit();
        // An ISO date is not accepted in this regional form, and 25:00 is not a valid time.
        QCOMPARE(errorOf([&] { d.setText("log_date", QStringLiteral("2018-05-24")); }), QStringLiteral("'2018-05-24' is not a valid date"));
        QCOMPARE(errorOf([&] { d.setText("log_time", QStringLiteral("25:00")); }), QStringLiteral("'25:00' is not a valid time"));
        d.cancel();
    }

    // Texts a file may hold in the date and time columns, and what the object must make of each:
    // milliseconds kept, a time part on a date ignored, anything else empty.
    void storedDatesAndTimesReadBack_data()
    {
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<QString>("storedTime");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("as written") << "2018-05-24" << "14:30:15" << QDate(2018, 5, 24) << QTime(14, 30, 15);
        QTest::newRow("milliseconds") << "2018-05-24" << "14:30:15.250" << QDate(2018, 5, 24) << QTime(14, 30, 15, 250);
        QTest::newRow("date with a time part") << "2018-05-24 00:00:00" << "14:30" << QDate(2018, 5, 24) << QTime(14, 30);
        QTest::newRow("not a date or time") << "kaputt" << "25:61:00" << QDate() << QTime();
    }

    void storedDatesAndTimesReadBack()
    {
        QFETCH(QString, storedDate);
        QFETCH(QString, storedTime);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        // Only the last case has an invalid date, and a server cannot hold such text.
        if (testsupport::onServer() && !date.isValid())
            QSKIP("A server's date and time columns take nothing else: only a file can hold such text.");
        // The module goes before the direct write and is opened anew after it, so the values are
        // read from the file as written.
        m_dm.reset();
        execSql(m_path, QStringLiteral("UPDATE LogData SET log_date='%1', log_time='%2' WHERE record_id='d1';").arg(storedDate, storedTime));
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->openDatabase(m_path);
        QCOMPARE(m_dm->dbData.value("log_date").toDate(), date);
        QCOMPARE(m_dm->dbData.value("log_time").toTime(), time);
    }

    // An invalid date or time has no stored form: the field is empty, in the
    // object and in the file, whichever way it is stored.
    void invalidDatesAndTimesAreEmpty()
    {
        auto &d = m_dm->dbData;
        d.edit();
        d.setValue("log_date", QDate());
        // Hour 25 gives an invalid time, which the object keeps as null.
        d.setValue("log_time", QTime(25, 0));
        QVERIFY(d.isNull("log_date"));
        QVERIFY(d.isNull("log_time"));
        d.post();
        // 30 February is not a date and the time is null; d9 and the edited d1 must both store
        // NULL in both columns.
        d.appendRecord({QStringLiteral("d9"), QStringLiteral("h1"), 20, 21, QStringLiteral("x"), QDate(2018, 2, 30), QTime()});
        QCOMPARE(query("SELECT count(*) FROM LogData WHERE record_id IN ('d1','d9') AND log_date IS NULL AND log_time IS NULL"),
                 QStringLiteral("2"));
    }

    // Listeners hear of a change only once the object is consistent again: a
    // list that reacts to a removed row by choosing a row (and so settling
    // the pending one) finds the object in the browse state with its current
    // row in place, and nothing half-filled is stored.
    void listenersFindTheObjectConsistent_data()
    {
        // operation: 0 cancels a new row, 1 removes a new row, 2 removes a stored row, 3 changes
        // the filter with a new row pending; startRow is where the object stands first.
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("startRow");
        QTest::newRow("cancel of a new row after three rows") << 0 << 1;
        QTest::newRow("cancel of a new row after the last row") << 0 << 2;
        QTest::newRow("delete in insert state") << 1 << 0;
        QTest::newRow("delete of a stored row") << 2 << 1;
        QTest::newRow("filter change dropping a new row") << 3 << 2;
    }

    void listenersFindTheObjectConsistent()
    {
        QFETCH(int, operation);
        QFETCH(int, startRow);
        auto &h = m_dm->dbHeader;
        h.moveTo(startRow);
        // Every operation except 2 starts a half-filled new row.
        if (operation != 2) {
            h.append();
            h.setValue("site_name", QStringLiteral("halb"));
        }
        QStringList seen;
        const auto check = [&](const char *signal) {
            const int current = h.currentIndex();
            // An empty object must have -1 as current; otherwise current must lie within the rows.
            if (h.isEmpty() ? current != -1 : (current < 0 || current >= h.recordCount()))
                seen << QStringLiteral("%1: current %2 of %3").arg(signal).arg(current).arg(h.recordCount());
            // In insert state the new row must be the current and last row.
            if (h.state() == TableObject::State::Insert && current != h.recordCount() - 1)
                seen << QStringLiteral("%1: inserting, but the new row is not current").arg(signal);
        };
        connect(&h, &TableObject::rowRemoved, this, [&](int row) {
            check("rowRemoved");
            // The object must have left insert or edit state before listeners hear that a row
            // went.
            if (h.isEditing())
                seen << QStringLiteral("rowRemoved: still editing");
            h.moveTo(qMin(row, h.recordCount() - 1));   // what a list does when its row goes
        });
        connect(&h, &TableObject::currentChanged, this, [&] { check("currentChanged"); });
        connect(&h, &TableObject::stateChanged, this, [&] { check("stateChanged"); });
        connect(&h, &TableObject::rowsReset, this, [&] { check("rowsReset"); });
        switch (operation) {
        case 0: h.cancel(); break;
        case 1:
        case 2: h.remove(); break;
        default: h.setFilterSQL(QStringLiteral("log_status=0"));
        }
        // Disconnected first, so the checks below cannot fire the handlers.
        disconnect(&h, nullptr, this, nullptr);
        QCOMPARE(seen, QStringList());
        // The half-filled row was never stored, even after the listener's move settled.
        QCOMPARE(query("SELECT count(*) FROM LogHeader WHERE site_name='halb'"), QStringLiteral("0"));
        QCOMPARE(h.state(), TableObject::State::Browse);
        // The object's count matches the file, under the filter for operation 3.
        QCOMPARE(h.recordCount(), query(operation == 3 ? "SELECT count(*) FROM LogHeader WHERE log_status=0" : "SELECT count(*) FROM LogHeader").toInt());
    }

    // A change or deletion that changes no row of the file fails and shows
    // what the file holds; a row without a key is changed and deleted like
    // any other.
    void changesThatMissTheFileFail()
    {
        auto &h = m_dm->dbHeader;
        // Another program's writes: a row without a key, and a deletion.
        execSql(m_path, QStringLiteral("INSERT INTO LogHeader (site_id, site_name) VALUES (NULL, 'ohne'); DELETE FROM LogHeader WHERE site_id='h2';"));
        h.refresh();
        // The row has no key; locate finds it by name.
        QVERIFY(h.locate("site_name", QStringLiteral("ohne")));
        h.edit();
        h.setValue("reference", QStringLiteral("R-9"));
        h.post();
        // The edit of the keyless row reached it in the file.
        QCOMPARE(query("SELECT reference FROM LogHeader WHERE site_id IS NULL"), QStringLiteral("R-9"));
        h.remove();
        QCOMPARE(query("SELECT count(*) FROM LogHeader WHERE site_id IS NULL"), QStringLiteral("0"));

        // h2 went from the file after it was read.
        testsupport::LogDatabaseBuilder(m_path).log("h4", "Delta", QVariant());
        h.refresh();
        // The deletion goes through another connection after the read, so the object still holds
        // h4.
        execSql(m_path, QStringLiteral("DELETE FROM LogHeader WHERE site_id='h4';"));
        QVERIFY(h.locate("site_id", QStringLiteral("h4")));
        h.edit();
        h.setValue("site_name", QStringLiteral("x"));
        // The update changes no row, so post throws with this message.
        QCOMPARE(errorOf([&] { h.post(); }), QStringLiteral("Die Aufzeichnung wurde inzwischen an anderer Stelle gelöscht. Die "
                                                            "Änderung wurde nicht gespeichert."));
        // After the failure the object is back in browse state and has read the file again.
        QCOMPARE(h.state(), TableObject::State::Browse);
        QVERIFY(!h.locate("site_id", QStringLiteral("h4")));   // the list shows what the file holds
        QCOMPARE(h.recordCount(), query("SELECT count(*) FROM LogHeader").toInt());
    }

    // A post that fails keeps the row pending, current and in edit state, with its value.
    void failedPostKeepsTheRowPending()
    {
        auto &p = m_dm->dbPrograms;
        // Every update of Programs is refused with this message.
        testsupport::refuseWrites(m_path, QStringLiteral("Programs"), QStringLiteral("UPDATE"), QStringLiteral("schreibgeschützt"));
        p.edit();
        p.setValue("program_name", QStringLiteral("neu"));
        // next first settles the edit; the refused post stops the move as well.
        QCOMPARE(errorOf([&] { p.next(); }), QStringLiteral("schreibgeschützt"));
        QCOMPARE(p.state(), TableObject::State::Edit);
        QCOMPARE(p.currentIndex(), 0);
        QCOMPARE(p.value("program_name").toString(), QStringLiteral("neu"));
    }

    // The settings come from the data module's source, asked anew each time:
    // a change of the system's settings shows at once.
    void valuesShowAndConvertByTheWiredSettings()
    {
        platform::RegionalSettings settings = testsupport::usRegionalSettings();
        // The source returns a reference to the local settings, so changing that variable changes
        // what the module uses next.
        m_dm->setRegionalSettingsSource([&]() -> const platform::RegionalSettings & { return settings; });
        auto &h = m_dm->dbHeader;
        h.edit();
        h.setText("start_date", QStringLiteral("5/24/2018"));
        QCOMPARE(h.value("start_date").toDate(), QDate(2018, 5, 24));
        QCOMPARE(h.text("start_date"), QStringLiteral("5/24/2018"));
        settings = platform::RegionalSettings::german();
        // The same stored date now shows in German form without any new read.
        QCOMPARE(h.textAt(h.currentIndex(), h.fieldIndex("start_date")), QStringLiteral("24.05.2018"));
        // The US form is refused under the German settings, and the stored date stays as it was.
        QCOMPARE(errorOf([&] { h.setText("start_date", QStringLiteral("5/24/2018")); }),
                 QStringLiteral("'5/24/2018' is not a valid date"));
        QCOMPARE(h.value("start_date").toDate(), QDate(2018, 5, 24));
    }
};

TARV_TEST_GUILESS_MAIN(TestTableObject)
#include "test_table_object.moc"
