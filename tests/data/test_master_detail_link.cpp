// The master-detail link: what a detail shows as its master moves, starts a new row and cancels it, and either side going away first.
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using core::data::TableObject;

class TestMasterDetailLink : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<core::data::TDM> m_dm;

    static QStringList messages(const TableObject &lines)
    {
        QStringList texts;
        const int column = lines.fieldIndex(core::schema::fields::message);
        for (int row = 0; row < lines.recordCount(); ++row)
            texts << lines.valueAt(row, column).toString();
        return texts;
    }

private slots:
    void init()
    {
        m_dm.reset();
        QFile::remove(m_dir.filePath(QStringLiteral("TarvLogs.db")));
        m_path = testsupport::LogDatabaseBuilder(m_dir)
                     .log("h1", "Alpha", 0)
                     .log("h2", "Beta", 0)
                     .line("d1", "h1", {{"message", "a"}})
                     .line("d2", "h1", {{"message", "b"}})
                     .line("d3", "h2", {{"message", "c"}})
                     .path();
        m_dm = std::make_unique<core::data::TDM>();
        m_dm->openDatabase(m_path);
    }

    // While the master holds a new row, its details show none; when the new
    // row is cancelled they show the rows of the row before again, without a read.
    void cancelledMasterRowBringsTheHeldBackRowsBack_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("reads");
        QTest::newRow("cancelled: held-back rows, no read") << true << QStringList({"a", "b"}) << 0;
        QTest::newRow("posted: the new row's rows, read") << false << QStringList() << 1;
    }

    void cancelledMasterRowBringsTheHeldBackRowsBack()
    {
        QFETCH(bool, cancel);
        auto &h = m_dm->dbHeader;
        auto &d = m_dm->dbData;
        QCOMPARE(messages(d), QStringList({"a", "b"}));
        h.append();
        QCOMPARE(d.recordCount(), 0);
        const int reads = d.readCount();
        if (cancel) {
            h.cancel();
        } else {
            h.setValue(core::schema::fields::site_id, QStringLiteral("h9"));
            h.post();
        }
        QTEST(messages(d), "after");
        QTEST(d.readCount() - reads, "reads");
    }

    // The lists move through the logs without reading their lines: the
    // current log's lines are read once asked for, the first of them current.
    void linesAreReadWhenAskedFor()
    {
        auto &h = m_dm->dbHeader;
        auto &d = m_dm->dbData;
        const int reads = d.readCount();
        h.next();
        h.first();
        h.next();
        QCOMPARE(d.readCount(), reads);
        QCOMPARE(d.currentIndex(), 0);
        QVERIFY(d.bof());
        QCOMPARE(messages(d), QStringList({"c"}));
        QCOMPARE(d.readCount(), reads + 1);
        h.first();
        d.next();
        QCOMPARE(d.value(core::schema::fields::message).toString(), QStringLiteral("b"));
        QCOMPARE(d.readCount(), reads + 2);
    }

    // A detail's pending new row belongs to the master row it was started
    // under: a move of the master drops it, and the file never sees it.
    void masterMoveDropsTheDetailsPendingRow()
    {
        auto &h = m_dm->dbHeader;
        auto &d = m_dm->dbData;
        d.append();
        d.setValue(core::schema::fields::record_id, QStringLiteral("d9"));
        QCOMPARE(d.state(), TableObject::State::Insert);
        h.next();
        QCOMPARE(d.state(), TableObject::State::Browse);
        QCOMPARE(messages(d), QStringList({"c"}));
        QCOMPARE(testsupport::querySingle(m_path, QStringLiteral("SELECT count(*) FROM LogData")), QStringLiteral("3"));
        h.first();
        QCOMPARE(messages(d), QStringList({"a", "b"}));
    }

    void eitherSideMayGoFirst_data()
    {
        QTest::addColumn<bool>("masterFirst");
        QTest::newRow("master goes first") << true;
        QTest::newRow("detail goes first") << false;
    }

    void eitherSideMayGoFirst()
    {
        QFETCH(bool, masterFirst);
        core::data::TDM &dm = *m_dm;
        auto master = std::make_unique<TableObject>(dm.con, core::schema::logHeader(), [&]() -> const platform::RegionalSettings & {
            return dm.regionalSettings();
        });
        auto detail = std::make_unique<TableObject>(dm.con, core::schema::logData(), [&]() -> const platform::RegionalSettings & {
            return dm.regionalSettings();
        });
        detail->setMaster(master.get(), core::schema::fields::site_id, core::schema::fields::site_id);
        master->open();
        detail->open();
        QCOMPARE(detail->recordCount(), 2);
        if (masterFirst) {
            master.reset();
            // Following no master, the detail reads every row.
            detail->refresh();
            QCOMPARE(detail->recordCount(), 3);
        } else {
            detail.reset();
            master->next();
            QCOMPARE(master->value(core::schema::fields::site_id).toString(), QStringLiteral("h2"));
        }
    }
};

TARV_TEST_GUILESS_MAIN(TestMasterDetailLink)
#include "test_master_detail_link.moc"
