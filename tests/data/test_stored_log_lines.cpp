// A stored log's lines as the one reader gives them: the current log's rows in order, empty fields as no value, the cursor left where it stands.
#include "core/data/data_module.h"
#include "core/logs/stored_log_lines.h"
#include "tests/support/log_fixture.h"
#include "tests/support/test_main.h"

#include <QtTest>

class TestStoredLogLines : public QObject {
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("read");

        QTest::newRow("sample, sample without boiler, message, values of 0 and below")
            << QStringList{"20|18||2024-03-04|08:15:30", "25|||2024-03-04|08:16:00", "||Tür offen|2024-03-05|00:00:00",
                           "0|-3||2024-03-05|00:01:00"}
            << QStringList{"2024-03-04 08:15:30|20|18|-", "2024-03-04 08:16:00|25|-|-",
                           "2024-03-05 00:00:00|-|-|Tür offen", "2024-03-05 00:01:00|0|-3|-"};
        QTest::newRow("a log without lines") << QStringList{} << QStringList{};
    }

    void lines()
    {
        QFETCH(QStringList, stored);
        QTemporaryDir dir;
        core::data::TDM dm;
        dm.openDatabase(detailsfixture::makeLogDatabase(dir, stored));
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));
        dm.dbData.moveTo(dm.dbData.recordCount() - 1);
        const int cursor = dm.dbData.currentIndex();

        const core::logs::StoredLogLines lines(dm.dbData);
        const auto value = [](const std::optional<int> &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        QStringList read;
        for (int i = 0; i < lines.size(); ++i) {
            const core::common::LogLine line = lines.at(i);
            read << QStringLiteral("%1 %2|%3|%4|%5")
                        .arg(line.date.toString(Qt::ISODate), line.time.toString(Qt::ISODate), value(line.setTemp),
                             value(line.boilerTemp), line.message.isNull() ? QStringLiteral("-") : line.message);
        }
        QTEST(read, "read");
        QCOMPARE(dm.dbData.currentIndex(), cursor);   // reading does not move the cursor
    }

    void closedTableHasNoLines()
    {
        core::data::TDM dm;
        QCOMPARE(core::logs::StoredLogLines(dm.dbData).size(), 0);
    }
};

TARV_TEST_GUILESS_MAIN(TestStoredLogLines)
#include "test_stored_log_lines.moc"
