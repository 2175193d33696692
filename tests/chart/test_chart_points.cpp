// The chart's points under the details rule and the protocol rule.
#include "core/chart/chart_points.h"
#include "core/data/data_module.h"
#include "tests/details/log_fixture.h"

#include <QtTest>

class TestChartPoints : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testsupport::useGermanSettings(); }

    void points_data()
    {
        QTest::addColumn<bool>("protocolRule");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("setTemps");
        QTest::addColumn<QList<int>>("boilerTemps");
        QTest::addColumn<QStringList>("labels");

        const QStringList mixed{
            "||Programm gestartet", "20|18", "||Tür offen", "||Brenner Störung", "25|21", "0|22", "-5|23", "|24", "30|",
        };
        QTest::newRow("details: message rows leave no gaps, 0, negative and empty set temperatures give no point")
            << false << mixed << QList<int>{20, 25, 30} << QList<int>{18, 21, 0} << QStringList{};
        QTest::newRow("details: set 20 with empty boiler gives 20 and 0")
            << false << QStringList{"20|"} << QList<int>{20} << QList<int>{0} << QStringList{};
        QTest::newRow("details: only empty, zero and negative set temperatures")
            << false << QStringList{"||Start", "0|10", "-1|10", "|10"} << QList<int>{} << QList<int>{} << QStringList{};
        QTest::newRow("details: log without lines") << false << QStringList{} << QList<int>{} << QList<int>{} << QStringList{};
        QTest::newRow("protocol: every line a point, empty as 0, date labels")
            << true << QStringList{"||Start|2024-03-04", "20|18||2024-03-04", "-5||x|2024-03-05"}
            << QList<int>{0, 20, -5} << QList<int>{0, 18, 0} << QStringList{"04.03.2024", "04.03.2024", "05.03.2024"};
        QTest::newRow("protocol: log without lines") << true << QStringList{} << QList<int>{} << QList<int>{} << QStringList{};
    }

    void points()
    {
        QFETCH(bool, protocolRule);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, setTemps);
        QFETCH(QList<int>, boilerTemps);
        QFETCH(QStringList, labels);

        QTemporaryDir dir;
        core::TDM dm;
        dm.openDatabase(detailsfixture::makeLogDatabase(dir, lines));
        QVERIFY(dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1")));
        dm.dbData.moveTo(dm.dbData.recordCount() - 1);
        const int cursor = dm.dbData.currentIndex();

        const core::ChartPoints points =
            core::chartPoints(dm.dbData, protocolRule ? core::protocolChartRule : core::detailsChartRule);

        QCOMPARE(points.setTemp.size(), setTemps.size());
        QCOMPARE(points.boilerTemp.size(), boilerTemps.size());
        for (int i = 0; i < setTemps.size(); ++i) {
            QCOMPARE(points.setTemp.at(i), QPointF(i, setTemps.at(i)));
            QCOMPARE(points.boilerTemp.at(i), QPointF(i, boilerTemps.at(i)));
        }
        QCOMPARE(points.labels, labels);
        QCOMPARE(dm.dbData.currentIndex(), cursor);   // reading does not move the cursor
    }
};

QTEST_GUILESS_MAIN(TestChartPoints)
#include "test_chart_points.moc"
