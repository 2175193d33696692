// Record identifiers: lower-case GUID text without braces, fresh every time.
#include "core/common/record_id.h"
#include "tests/support/test_main.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestRecordId : public QObject {
    Q_OBJECT

private slots:
    void freshLowerCaseGuids()
    {
        // Lower-case hex without braces, with the version digit 4 and a variant digit of 8, 9, a
        // or b.
        static const QRegularExpression form(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 10000; ++i) {
            const QString id = core::common::newRecordId();
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        // All 10000 identifiers must be distinct.
        QCOMPARE(seen.size(), 10000);
    }
};

TARV_TEST_GUILESS_MAIN(TestRecordId)
#include "test_record_id.moc"
