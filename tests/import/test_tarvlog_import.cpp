// tarvlog import and tarvlog show, run as the user runs them.
#include "tests/common/test_support.h"

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

struct Result {
    int code = -1;
    QStringList out;
    QString err;
};

Result tarvlog(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool reads the system's regional settings: German ones, as on the units' PCs.
    env.insert("LC_ALL", "de_DE.UTF-8");
    env.remove("LANG");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVLOG_PATH), args);
    p.waitForFinished(60000);
    Result r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

} // namespace

class TestTarvlogImport : public QObject {
    Q_OBJECT
private slots:
    void importAndShow()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QFile f(logs.filePath("a.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31;20C;\r\n24.05.2018;14:32;T\xFCr offen\r\n25.05.2018;08:00;Ende\r\n");
        f.close();

        const Result imported = tarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.code, 0);
        QCOMPARE(imported.out, (QStringList{"Importpfad: " + logs.path() + "/", "Aufzeichnungen werden gesucht...",
                                            "Aufzeichnungen einlesen: a.csv", "Einlesen a.csv beendet.", "Import beendet."}));

        const QString site = testsupport::querySingle(db, "select site_id from LogHeader");
        const Result shown = tarvlog({"show", site, "--db", db});
        QCOMPARE(shown.code, 0);
        QCOMPARE(shown.out, (QStringList{"24.05.2018\t14:30:00\tStart\t\t", "24.05.2018\t14:31:00\t\t20\t",
                                         "24.05.2018\t14:32:00\tTür offen\t\t", "25.05.2018\t08:00:00\tEnde\t\t"}));
    }

    void importFailure()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        QTemporaryDir logs;
        QFile f(logs.filePath("b.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SN;24.05.2018;14:30;P;Start\r\n24.05.2018;14:31\r\n25.05.2018;08:00;Ende\r\n");
        f.close();
        const Result r = tarvlog({"import", logs.path(), "--db", db});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, (QStringList{"Importpfad: " + logs.path() + "/", "Aufzeichnungen werden gesucht...",
                                     "Aufzeichnungen einlesen: b.csv"}));
        QCOMPARE(r.err, QStringLiteral("List index out of bounds (2)"));
        QCOMPARE(testsupport::querySingle(db, "select count(*) from LogData"), QStringLiteral("1"));
    }

    void showUnknownLog()
    {
        QTemporaryDir dir;
        const QString db = testsupport::makeDatabase(dir);
        const Result r = tarvlog({"show", "x' or '1'='1", "--db", db});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QStringList());
        QCOMPARE(r.err, QStringLiteral("no log with site_id 'x' or '1'='1'"));
    }
};

QTEST_GUILESS_MAIN(TestTarvlogImport)
#include "test_tarvlog_import.moc"
