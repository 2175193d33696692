// The program's SQL as a PostgreSQL server takes it: placeholders numbered, quoted text and casts left alone.
#include "core/db/postgres_sql.h"

#include <QTest>

class TestPostgresSql : public QObject {
    Q_OBJECT

private slots:
    void placeholders_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("parameters");
        QTest::addColumn<bool>("writes");
        QTest::newRow("numbered") << "SELECT a FROM t WHERE b = ?1 AND c = ?2" << "SELECT a FROM t WHERE b = $1 AND c = $2" << 2 << false;
        QTest::newRow("a name used twice is one parameter")
            << "delete from LogData where site_id=:sid or x=:sid;" << "delete from LogData where site_id=$1 or x=$1;" << 1 << true;
        QTest::newRow("colon inside quoted text") << "SELECT 'a:b', ?1" << "SELECT 'a:b', $1" << 1 << false;
        QTest::newRow("question mark inside quoted text") << "UPDATE t SET v = '?1' WHERE k = ?1"
                                                          << "UPDATE t SET v = '?1' WHERE k = $1" << 1 << true;
        QTest::newRow("cast") << "SELECT x::text FROM t WHERE y = :y" << "SELECT x::text FROM t WHERE y = $1" << 1 << false;
        QTest::newRow("colon inside a quoted name") << "SELECT \"col:x\" FROM t WHERE k = :k" << "SELECT \"col:x\" FROM t WHERE k = $1"
                                                     << 1 << false;
        QTest::newRow("unclosed quote keeps the rest") << "SELECT 'a:b" << "SELECT 'a:b" << 0 << false;
        QTest::newRow("names numbered in order of first use")
            << "INSERT INTO t VALUES (:b, :a, :b)" << "INSERT INTO t VALUES ($1, $2, $1)" << 2 << true;
    }

    void placeholders()
    {
        QFETCH(QString, sql);
        QFETCH(QString, server);
        QFETCH(int, parameters);
        QFETCH(bool, writes);
        const core::db::TranslatedSql translated = core::db::translateForServer(sql);
        QCOMPARE(QString::fromUtf8(translated.text), server);
        QCOMPARE(translated.parameters, parameters);
        QCOMPARE(translated.writes, writes);
        QCOMPARE(int(translated.types.size()), parameters);
    }

    // A position that no placeholder uses is bound as text; the others the server infers.
    void unusedPositionIsText()
    {
        const core::db::TranslatedSql translated = core::db::translateForServer(QStringLiteral("DELETE FROM t WHERE k = ?3"));
        QCOMPARE(translated.parameters, 3);
        QCOMPARE(translated.types, (std::vector<unsigned int>{25, 25, 0}));
    }
};

QTEST_GUILESS_MAIN(TestPostgresSql)
#include "test_postgres_sql.moc"
