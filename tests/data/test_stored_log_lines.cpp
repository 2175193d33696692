// A stored log's lines as the readers give them, from the table object or stepped through the query: the current log's rows in order, empty fields as no value, the cursor left where it stands.
#include "core/data/data_module.h"
#include "core/logs/log_line_reader.h"
#include "core/logs/stored_log_lines.h"
#include "tests/support/log_fixture.h"
#include "tests/support/test_main.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

namespace {

// The lines in the order of indexes, each as "date time|set|boiler|message".
QStringList texts(const core::common::LogLines &lines, const QList<int> &indexes)
{
    const auto value = [](const std::optional<int> &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    QStringList read;
    for (const int i : indexes) {
        const core::common::LogLine line = lines.at(i);
        read << QStringLiteral("%1 %2|%3|%4|%5")
                    .arg(line.date.toString(Qt::ISODate), line.time.toString(Qt::ISODate), value(line.setTemp),
                         value(line.boilerTemp), line.message.isNull() ? QStringLiteral("-") : line.message);
    }
    return read;
}

QList<int> ascending(int count)
{
    QList<int> indexes(count);
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

} // namespace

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
        QTEST(texts(lines, ascending(lines.size())), "read");
        QCOMPARE(dm.dbData.currentIndex(), cursor);   // reading does not move the cursor
    }

    // The reader steps through the query: the same lines as the table
    // object holds, none of the other log's stored around them, and an
    // earlier line (a pass begun anew, a line asked for twice) read again.
    void readerSteps_data() { lines_data(); }
    void readerSteps()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, read);
        QTemporaryDir dir;
        const QString path = detailsfixture::makeLogDatabase(dir, stored);
        core::data::TDM dm;
        dm.openDatabase(path);

        const core::logs::LogLineReader reader(dm.con, QStringLiteral("h1"));
        QCOMPARE(reader.size(), int(read.size()));
        QCOMPARE(texts(reader, ascending(reader.size())), read);
        QList<int> backwards = ascending(reader.size());
        std::reverse(backwards.begin(), backwards.end());
        QStringList reversed = read;
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(texts(reader, backwards), reversed);
        if (!read.isEmpty())
            QCOMPARE(texts(reader, {0, 0, int(read.size()) - 1, int(read.size()) - 1, 0}),
                     QStringList({read.first(), read.first(), read.last(), read.last(), read.first()}));
    }

    // Opened with its lines on request, the data module never reads a log
    // into dbData; the current log's lines come from the reader all the same.
    void currentLogLinesWithoutDbData()
    {
        QTemporaryDir dir;
        const QString path = detailsfixture::makeLogDatabase(dir, {"20|18||2024-03-04|08:15:30", "||Tür offen|2024-03-05|00:00:00"});
        core::data::TDM dm;
        dm.openDatabase(path, core::db::Access::ReadOnly, core::data::TDM::Lines::OnRequest);
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h2")));
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));
        QVERIFY(!dm.dbData.isActive());
        QCOMPARE(dm.dbData.readCount(), 0);

        const std::unique_ptr<core::common::LogLines> lines = core::logs::currentLogLines(dm);
        QCOMPARE(texts(*lines, ascending(lines->size())),
                 QStringList({"2024-03-04 08:15:30|20|18|-", "2024-03-05 00:00:00|-|-|Tür offen"}));
        QCOMPARE(core::logs::currentLogLines(core::data::TDM())->size(), 0);
    }

    void closedTableHasNoLines()
    {
        core::data::TDM dm;
        QCOMPARE(core::logs::StoredLogLines(dm.dbData).size(), 0);
    }
};

TARV_TEST_GUILESS_MAIN(TestStoredLogLines)
#include "test_stored_log_lines.moc"
