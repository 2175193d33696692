// The proposed PDF file name: every site name gives a name that the file systems take.
#include "core/protocol/pdf_file_name.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPdfFileName : public QObject {
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void longNameIsCut();
};

void TestPdfFileName::proposal_data()
{
    QTest::addColumn<QString>("siteName");
    QTest::addColumn<QString>("proposal");

    QTest::newRow("plain") << QStringLiteral("Baustelle Süd") << QStringLiteral("Report - Baustelle Süd.pdf");
    QTest::newRow("empty") << QString() << QStringLiteral("Report - .pdf");
    QTest::newRow("slash") << QStringLiteral("Baustelle Süd/Nord") << QStringLiteral("Report - Baustelle Süd-Nord.pdf");
    QTest::newRow("every character Windows refuses")
        << QStringLiteral("a\\b/c:d*e?f\"g<h>i|j") << QStringLiteral("Report - a-b-c-d-e-f-g-h-i-j.pdf");
    QTest::newRow("control characters")
        << QStringLiteral("Halle\t3\r\nTor\x01\x1F\x7F") << QStringLiteral("Report - Halle-3--Tor---.pdf");
    QTest::newRow("dots, blanks and other punctuation stay")
        << QStringLiteral("Str. 5; Bau (A) & B.") << QStringLiteral("Report - Str. 5; Bau (A) & B..pdf");
    QTest::newRow("only a slash") << QStringLiteral("/") << QStringLiteral("Report - -.pdf");
}

void TestPdfFileName::proposal()
{
    QFETCH(QString, siteName);
    QFETCH(QString, proposal);
    const QString name = core::protocol::proposedPdfFileName(QStringLiteral("Report - "), siteName);
    QCOMPARE(name, proposal);

    // The name is a file of the folder it is written to.
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
}

void TestPdfFileName::longNameIsCut()
{
    // The site name field holds up to 250 characters; "ü" and the emoji take 2 and 4 bytes in UTF-8.
    QCOMPARE(core::protocol::proposedPdfFileName(QStringLiteral("Kurzprotokoll - "), QString(250, u'x')).size(), 255);
    const QString siteName = QString(120, u'ü') + QStringLiteral("\U0001F525") + QString(129, u'x');
    const QString name = core::protocol::proposedPdfFileName(QStringLiteral("Report - "), siteName);
    QVERIFY(name.startsWith(QStringLiteral("Report - üü")));
    QVERIFY(name.endsWith(QStringLiteral(".pdf")));
    QVERIFY(name.toUtf8().size() <= 255);
    // 9 + 240 + 4 bytes leave no room for the 4 bytes of the emoji: neither half of it stays.
    QCOMPARE(name, QStringLiteral("Report - ") + QString(120, u'ü') + QStringLiteral(".pdf"));

    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

TARV_TEST_GUILESS_MAIN(TestPdfFileName)
#include "test_pdf_file_name.moc"
