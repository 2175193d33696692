// The table objects' row store: every kind of value comes back as it went in, through changes, removals and shared text.
#include "core/data/data_module.h"
#include "core/data/row_store.h"
#include "core/schema/schema.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDate>
#include <QTime>
#include <QtTest>

#include <climits>

using core::schema::FieldDef;
using core::schema::FieldKind;
using core::data::RowStore;

namespace {

// One field of each kind; the rowid follows them.
QList<FieldDef> fieldsOfEachKind()
{
    return {FieldDef{QStringLiteral("text"), FieldKind::Text, 50, {}}, FieldDef{QStringLiteral("memo"), FieldKind::LongText, 0, {}},
            FieldDef{QStringLiteral("number"), FieldKind::Integer, 0, {}}, FieldDef{QStringLiteral("day"), FieldKind::Date, 0, {}},
            FieldDef{QStringLiteral("clock"), FieldKind::Time, 0, {}}};
}

RowStore::Row row(const QVariant &text, const QVariant &memo, const QVariant &number, const QVariant &day,
                  const QVariant &clock, const QVariant &rowid)
{
    return {text, memo, number, day, clock, rowid};
}

// Values compare by type as well: an int must come back as an int, not as a qint64.
void compareRows(const RowStore::Row &actual, const RowStore::Row &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(actual.at(i).isNull(), expected.at(i).isNull());
        if (!expected.at(i).isNull()) {
            QCOMPARE(actual.at(i).metaType(), expected.at(i).metaType());
            QCOMPARE(actual.at(i), expected.at(i));
        }
    }
}

} // namespace

class TestRowStore : public QObject {
    Q_OBJECT
private slots:
    void valuesComeBackAsTheyWentIn_data()
    {
        QTest::addColumn<RowStore::Row>("values");
        QTest::newRow("all empty") << row({}, {}, {}, {}, {}, {});
        QTest::newRow("usual line") << row(QStringLiteral("a1b2"), QStringLiteral("Adresse\nZeile 2"), 45,
                                           QDate(2024, 3, 5), QTime(10, 30, 15), qint64(7));
        QTest::newRow("empty text is no empty field") << row(QString(""), QString(""), 0, {}, {}, qint64(1));
        QTest::newRow("integer limits") << row({}, {}, INT_MIN, {}, {}, qint64(LLONG_MAX));
        QTest::newRow("largest integer") << row({}, {}, INT_MAX, {}, {}, {});
        QTest::newRow("milliseconds and midnight") << row({}, {}, -3, QDate(1, 1, 1), QTime(0, 0), {});
        QTest::newRow("last millisecond of the day") << row({}, {}, {}, QDate(9999, 12, 31), QTime(23, 59, 59, 999), {});
        QTest::newRow("dates outside the stored years") << row({}, {}, {}, QDate(-4713, 1, 2), {}, {});
        QTest::newRow("record identifiers and text nearly like one")
            << row(QStringLiteral("0b7a6c1e-3f7d-4c55-9f0e-9a3d1c2b4e5f"), QStringLiteral("0B7A6C1E-3F7D-4C55-9F0E-9A3D1C2B4E5F"),
                   {}, {}, {}, {});
        QTest::newRow("a hyphen out of place, a letter beyond f")
            << row(QStringLiteral("0b7a6c1e3-f7d-4c55-9f0e-9a3d1c2b4e5f"), QStringLiteral("0b7a6c1e-3f7d-4c55-9f0e-9a3d1c2b4e5g"),
                   {}, {}, {}, {});
        QTest::newRow("text beyond Latin-1") << row(QStringLiteral("Kesseltemperatur °C äöüß € 😀"), QStringLiteral("Ω"),
                                                    {}, {}, {}, {});
    }

    void valuesComeBackAsTheyWentIn()
    {
        QFETCH(RowStore::Row, values);
        RowStore store(fieldsOfEachKind());
        const RowStore::Row before = row(QStringLiteral("vorher"), {}, 1, QDate(2020, 1, 1), QTime(1, 0), qint64(1));
        store.append(before);
        store.append(values);
        store.append(before);
        QCOMPARE(store.size(), 3);
        compareRows(store.row(1), values);
        compareRows(store.row(0), before);
        compareRows(store.row(2), before);

        // The same values set over another row, and removed again.
        store.setRow(0, values);
        compareRows(store.row(0), values);
        store.removeAt(1);
        compareRows(store.row(0), values);
        compareRows(store.row(1), before);
        QCOMPARE(store.size(), 2);
    }

    void sharedTextStaysApartWhenChanged()
    {
        RowStore store(fieldsOfEachKind());
        for (int i = 0; i < 5; ++i)
            store.append(row(QStringLiteral("site"), {}, i, {}, {}, qint64(i)));
        // Rows 1 to 3 share their text's bytes with row 0.
        store.setValue(2, 0, QStringLiteral("andere"));
        store.setValue(3, 0, QVariant());
        store.removeAt(0);
        QStringList texts;
        for (int i = 0; i < store.size(); ++i)
            texts << (store.value(i, 0).isNull() ? QStringLiteral("<null>") : store.value(i, 0).toString());
        QCOMPARE(texts, QStringList({"site", "andere", "<null>", "site"}));
    }

    void manyChangesKeepEveryValue()
    {
        // Enough rewritten text to make the store write its buffer anew several times.
        RowStore store(fieldsOfEachKind());
        for (int i = 0; i < 100; ++i)
            store.append(row(QStringLiteral("zeile %1").arg(i), QString(), i, {}, {}, {}));
        const QString longText(2000, QLatin1Char('x'));
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < store.size(); ++i)
                store.setValue(i, 1, longText + QString::number(round * 1000 + i));
        }
        store.removeAt(50);
        QCOMPARE(store.size(), 99);
        for (int i = 0; i < store.size(); ++i) {
            const int was = i < 50 ? i : i + 1;
            QCOMPARE(store.value(i, 0).toString(), QStringLiteral("zeile %1").arg(was));
            QCOMPARE(store.value(i, 1).toString(), longText + QString::number(19000 + was));
            QCOMPARE(store.value(i, 2).toInt(), was);
        }
    }

    void aCopyIsIndependent()
    {
        RowStore store(fieldsOfEachKind());
        store.append(row(QStringLiteral("eins"), {}, 1, {}, {}, qint64(1)));
        const RowStore copy = store;
        store.setValue(0, 0, QStringLiteral("zwei"));
        store.setValue(0, 2, 2);
        store.append(row(QStringLiteral("drei"), {}, 3, {}, {}, qint64(3)));
        QCOMPARE(copy.size(), 1);
        QCOMPARE(copy.value(0, 0).toString(), QStringLiteral("eins"));
        QCOMPARE(copy.value(0, 2).toInt(), 1);
        QCOMPARE(store.value(0, 0).toString(), QStringLiteral("zwei"));
    }

    // Text as the file gives it: record identifiers among other values, a
    // value shared by the rows before, a non-ASCII message.
    void rowsReadFromTheFileHoldTheirText()
    {
        QTemporaryDir dir;
        const QString path = testsupport::makeDatabase(dir);
        const QStringList ids{QStringLiteral("0b7a6c1e-3f7d-4c55-9f0e-9a3d1c2b4e5f"), QStringLiteral("ABCDEF01-3f7d-4c55-9f0e-9a3d1c2b4e5f"),
                              QStringLiteral("kurz"), QString()};
        const QString siteId = QStringLiteral("0b7a6c1e-0000-4c55-9f0e-9a3d1c2b4e5f");
        testsupport::LogDatabaseBuilder(path)
            .log(siteId, QString(), 0)
            .line(ids.at(0), siteId, {{"message", QStringLiteral("Brennerstörung")}})
            .line(ids.at(1), siteId, {{"message", QString("")}})
            .line(ids.at(2), siteId)
            .row(core::schema::logData(), {{"site_id", siteId}, {"message", QStringLiteral("x")}});
        core::data::TDM dm;
        dm.openDatabase(path);
        const core::data::TableObject &lines = dm.dbData;
        QCOMPARE(lines.recordCount(), 4);
        const int id = lines.fieldIndex(QStringLiteral("record_id"));
        const int site = lines.fieldIndex(QStringLiteral("site_id"));
        const int message = lines.fieldIndex(QStringLiteral("message"));
        const QStringList messages{QStringLiteral("Brennerstörung"), QString(""), QString(), QStringLiteral("x")};
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(lines.valueAt(row, id).isNull(), ids.at(row).isNull());
            QCOMPARE(lines.valueAt(row, id).toString(), ids.at(row));
            QCOMPARE(lines.valueAt(row, site).toString(), QStringLiteral("0b7a6c1e-0000-4c55-9f0e-9a3d1c2b4e5f"));
            QCOMPARE(lines.valueAt(row, message).isNull(), messages.at(row).isNull());
            QCOMPARE(lines.valueAt(row, message).toString(), messages.at(row));
        }
    }

    void logDataRowsHoldTheirValues()
    {
        RowStore store(core::schema::logData().fields);
        const RowStore::Row line{QStringLiteral("0b7a6c1e-3f7d-4c55-9f0e-9a3d1c2b4e5f"), QStringLiteral("site"), 45, QVariant(),
                                 QStringLiteral("Brennerstörung"), QDate(2024, 3, 5), QTime(10, 30), qint64(12)};
        store.append(line);
        compareRows(store.row(0), line);
    }
};

TARV_TEST_GUILESS_MAIN(TestRowStore)
#include "test_row_store.moc"
