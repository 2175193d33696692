// What ties a protocol to its log, as the user meets it through tarvlog: the program as it was, the register of issues, the device file kept.
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "tests/support/poppler.h"
#include "tests/support/test_main.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

using poppler::pageText;
using testsupport::runTarvlog;

// A device file as the unit writes it: CR LF, an ANSI umlaut.
const QByteArray kDeviceFile("SN7;24.05.2018;14:30;Estrich A;Start\r\n24.05.2018;14:31;20C;18C\r\n"
                             "24.05.2018;20:32;21C;19C\r\n25.05.2018;08:00;St\xf6rung Brenner\r\n25.05.2018;09:00;Ende\r\n");

QString importedSite(const QString &db)
{
    return testsupport::querySingle(db, QStringLiteral("SELECT site_id FROM LogHeader WHERE boiler_serial='SN7'"));
}

} // namespace

class TestProtocolEvidence : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_db;
    QString m_site;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    testsupport::ToolRun tool(QStringList args) const
    {
        args << QStringLiteral("--db") << m_db;
        return runTarvlog(args);
    }
    QString shortCover(const QString &site, const QString &name)
    {
        const testsupport::ToolRun run = tool({QStringLiteral("pdf"), site, path(name), QStringLiteral("--short")});
        if (run.code != 0)
            return QStringLiteral("<failed: %1>").arg(run.err);
        return pageText(path(name), 1);
    }

private slots:
    // A log imported with "Estrich A" at 10 days; an older one that names it without a copy.
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        QDir(path(QStringLiteral("stick"))).removeRecursively();
        m_db = testsupport::LogDatabaseBuilder(m_dir)
                   .program("p1", "Estrich A", 10, "20,20,25,25,30,30,25,25,20,20", QVariant(), 20)
                   .log("old", "Alte Baustelle", 1, {{"program_name", "Estrich A"}, {"boiler_serial", "SN1"}})
                   .line("o1", "old", {{"set_temp", 20}, {"boiler_temp", 18}, {"message", "Start"},
                                       {"log_date", QDate(2018, 5, 1)}, {"log_time", QTime(8, 0)}})
                   .path();
        QVERIFY(QDir().mkpath(path(QStringLiteral("stick"))));
        QFile file(path(QStringLiteral("stick/a.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kDeviceFile);
        file.close();
        const testsupport::ToolRun imported = tool({QStringLiteral("import"), path(QStringLiteral("stick"))});
        QVERIFY2(imported.code == 0, qPrintable(imported.err));
        m_site = importedSite(m_db);
        QCOMPARE(m_site.size(), 36);
    }

    // A change of the program afterwards changes no figure of a log: the
    // imported log keeps its days from the import, the older log those of its first print.
    void programAsItWas()
    {
        testsupport::execSql(m_db, QStringLiteral("UPDATE Programs SET days=12"));
        const testsupport::ToolRun summary = tool({QStringLiteral("show"), m_site, QStringLiteral("--summary")});
        QVERIFY2(summary.out.contains(QStringLiteral("Programm: 10 Tage")), qPrintable(summary.out));
        QVERIFY(shortCover(m_site, QStringLiteral("a.pdf")).contains(QStringLiteral("Programm: 10 Tage")));

        QVERIFY(shortCover(QStringLiteral("old"), QStringLiteral("old1.pdf")).contains(QStringLiteral("Programm: 12 Tage")));
        testsupport::execSql(m_db, QStringLiteral("UPDATE Programs SET days=14"));
        QVERIFY(shortCover(QStringLiteral("old"), QStringLiteral("old2.pdf")).contains(QStringLiteral("Programm: 12 Tage")));
        QCOMPARE(testsupport::querySingle(m_db, QStringLiteral("SELECT count(*) FROM LogProgram")), QStringLiteral("2"));
    }

    // Every PDF is registered; the short one says which issue it is, and
    // verify tells an issued file from a changed or unknown one.
    void registerAndVerify()
    {
        const QString first = shortCover(m_site, QStringLiteral("first.pdf"));
        QVERIFY2(first.contains(QStringLiteral("Ausgabe 1 vom ")), qPrintable(first));
        QVERIFY(!first.contains(QStringLiteral("Nachdruck")));
        const testsupport::ToolRun full = tool({QStringLiteral("pdf"), m_site, path(QStringLiteral("full.pdf"))});
        QVERIFY2(full.code == 0, qPrintable(full.err));
        const QString second = shortCover(m_site, QStringLiteral("second.pdf"));
        QVERIFY2(second.contains(QStringLiteral("Ausgabe 2 vom ")), qPrintable(second));
        QVERIFY2(second.contains(QStringLiteral("Nachdruck; erste Ausgabe am ")), qPrintable(second));
        QCOMPARE(testsupport::queryColumn(m_db, QStringLiteral("SELECT issue_kind || ' ' || CAST(issue_number AS TEXT) "
                                                               "FROM ProtocolIssues ORDER BY issue_kind, issue_number")),
                 (QStringList{"Kurzprotokoll 1", "Kurzprotokoll 2", "Protokoll 1"}));

        for (const char *name : {"first.pdf", "second.pdf", "full.pdf"}) {
            const testsupport::ToolRun verified = tool({QStringLiteral("verify"), path(QString::fromLatin1(name))});
            QVERIFY2(verified.code == 0 && verified.out.contains(m_site), qPrintable(verified.out + verified.err));
        }
        QVERIFY(tool({QStringLiteral("verify"), path(QStringLiteral("second.pdf"))}).out.contains(QStringLiteral("Ausgabe 2 vom")));
        QFile changed(path(QStringLiteral("first.pdf")));
        QVERIFY(changed.open(QIODevice::Append));
        changed.write("%\n");
        changed.close();
        const testsupport::ToolRun refused = tool({QStringLiteral("verify"), path(QStringLiteral("first.pdf"))});
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.out.contains(QStringLiteral("kein vom Programm ausgegebenes Protokoll")), qPrintable(refused.out));
        QCOMPARE(tool({QStringLiteral("verify"), path(QStringLiteral("stick/a.csv"))}).code, 1);
    }

    // The device file comes back byte for byte; the cover names it; an older log says it has none.
    void originalKeptByteForByte()
    {
        const QString out = path(QStringLiteral("back.csv"));
        const testsupport::ToolRun written = tool({QStringLiteral("export-raw"), m_site, out});
        QVERIFY2(written.code == 0, qPrintable(written.err));
        QFile back(out);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), kDeviceFile);
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(kDeviceFile, QCryptographicHash::Sha256).toHex());
        const QString cover = shortCover(m_site, QStringLiteral("a.pdf"));
        QVERIFY2(cover.contains(QStringLiteral("a.csv, SHA-256 %1…").arg(hash.left(16))), qPrintable(cover));

        QVERIFY(shortCover(QStringLiteral("old"), QStringLiteral("old.pdf")).contains(QStringLiteral("Originaldatei nicht gespeichert")));
        const testsupport::ToolRun none = tool({QStringLiteral("export-raw"), QStringLiteral("old"), path(QStringLiteral("old.csv"))});
        QCOMPARE(none.code, 1);
        QVERIFY2(none.err.contains(QStringLiteral("Originaldatei nicht gespeichert")), qPrintable(none.err));
        QVERIFY(!QFile::exists(path(QStringLiteral("old.csv"))));
        // Refused as the other outputs refuse: a folder is no file to replace.
        const testsupport::ToolRun folder = tool({QStringLiteral("export-raw"), m_site, path(QStringLiteral("stick"))});
        QCOMPARE(folder.code, 1);
        QVERIFY2(folder.err.contains(QStringLiteral("Ordner")), qPrintable(folder.err));
    }
};

TARV_TEST_GUILESS_MAIN(TestProtocolEvidence)
#include "test_protocol_evidence.moc"
