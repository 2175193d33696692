// The written PDF protocol, checked from outside with pdfinfo and pdffonts.
#include "tests/support/poppler.h"
#include "tests/protocol/protocol_fixture.h"
#include "tests/support/test_main.h"

#include "core/common/error.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace protocoltest;
using poppler::run;

namespace {

// Finds the line "key:" in pdfinfo output and returns the rest of it, trimmed, or "<absent>" when
// no line has that key. MultilineOption lets ^ and $ match at each line, and the key is escaped so
// keys such as "Page    1 size" match as literal text.
QString infoValue(const QString &info, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1:[ \\t]*(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QStringLiteral("<absent>");
}

} // namespace

class TestProtocolPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void writtenFile();
    void fewLines_data();
    void fewLines();
    void stoppedWritingLeavesTheFileAlone();
    void folderThatDoesNotExist();

private:
    QTemporaryDir m_dir;
};

// A QSKIP here skips every test of the class, since each one reads the file back with poppler
// tools.
void TestProtocolPdf::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdffonts) are not installed");
}

void TestProtocolPdf::writtenFile()
{
    const QString path = m_dir.filePath(QStringLiteral("Report - Neubau.pdf"));
    auto lines = logLines(36);
    // An umlaut in one message, so that the text check below sees it come out of the PDF as text.
    lines[3][core::schema::logData().indexOf(QStringLiteral("message"))] = QStringLiteral("Brennerstörung");
    const auto r = report(lines);
    QList<int> progress;
    // The callback gets the sheets done and the total. It keeps writing only while the total is 4,
    // so this also checks that 36 lines give four sheets. The progress list shows one call before
    // the first sheet and one after each sheet: 0 to 4.
    QVERIFY(r->writePdf(path, [&](int done, int total) {
        progress.append(done);
        return total == 4;
    }));
    QCOMPARE(progress, (QList<int>{0, 1, 2, 3, 4}));

    // With -f 1 -l 4, pdfinfo also prints a size and a rotation line for each of pages 1 to 4.
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                          QStringLiteral("4"), path});
    QCOMPARE(infoValue(info, QStringLiteral("Pages")), QStringLiteral("4"));
    QCOMPARE(infoValue(info, QStringLiteral("Encrypted")), QStringLiteral("no"));
    QCOMPARE(infoValue(info, QStringLiteral("Author")), QStringLiteral("<absent>"));
    QCOMPARE(infoValue(info, QStringLiteral("Title")), QStringLiteral("Aufheizprotokoll Neubau Lindenstraße"));
    const QString creator = infoValue(info, QStringLiteral("Creator"));
    QVERIFY2(creator == QStringLiteral("<absent>") || creator.isEmpty(), qPrintable(creator));
    // A4 portrait for the cover and the table, A4 landscape for the chart.
    for (int page = 1; page <= 4; ++page) {
        // arg(page, 4) pads the page number to four characters with blanks on the left. The key is
        // looked up in that form.
        const QString size = infoValue(info, QStringLiteral("Page %1 size").arg(page, 4));
        const auto match = QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts")).match(size);
        QVERIFY2(match.hasMatch(), qPrintable(size));
        // A4 in points is 210 x 297 mm times 72/25.4. Page 4 is the chart, so it must be
        // landscape, with width and height swapped, within 1 pt.
        const QSizeF a4(595.28, 841.89);
        const QSizeF expected = page < 4 ? a4 : a4.transposed();
        QVERIFY2(qAbs(match.captured(1).toDouble() - expected.width()) < 1
                     && qAbs(match.captured(2).toDouble() - expected.height()) < 1, qPrintable(size));
        QCOMPARE(infoValue(info, QStringLiteral("Page %1 rot").arg(page, 4)), QStringLiteral("0"));
    }
    const QString meta = run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    // pdfaid:part is the PDF/A identification in the XMP metadata that -meta prints.
    QVERIFY2(meta.contains(QStringLiteral("pdfaid:part")), qPrintable(meta));

    // Every font used is embedded: the column "emb" reads "yes" on each font line.
    const QStringList fonts = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY(!fonts.isEmpty());
    bool regular = false;
    bool bold = false;
    for (const QString &font : fonts) {
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The type column may hold blanks, so columns are counted from the end. After emb come
        // sub, uni, object and ID, which puts emb fifth from last.
        QVERIFY2(columns.size() >= 5 && columns.at(columns.size() - 5) == QLatin1String("yes"), qPrintable(font));
        // A font whose name has no "Bold" counts as regular. At least one of each kind must be
        // present.
        regular = regular || !columns.first().contains(QLatin1String("Bold"));
        bold = bold || columns.first().contains(QLatin1String("Bold"));
    }
    QVERIFY(regular && bold);

    // The texts are in the file as text: the table's heading and a message.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                                           QStringLiteral("2"), path, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Solltemperatur (°C)")));
    QVERIFY(text.contains(QStringLiteral("Brennerstörung")));
    QVERIFY(text.contains(QStringLiteral("Seite: 2 von 4")));
}

void TestProtocolPdf::fewLines_data()
{
    QTest::addColumn<int>("lines");
    // Even with no lines there are three sheets: cover, one table sheet with headings only, and
    // the chart.
    QTest::newRow("no lines: an empty chart") << 0;
    QTest::newRow("one line: a chart of one point") << 1;
}

void TestProtocolPdf::fewLines()
{
    QFETCH(int, lines);
    const QString path = m_dir.filePath(QStringLiteral("few-%1.pdf").arg(lines));
    QVERIFY(report(logLines(lines))->writePdf(path));
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    QCOMPARE(infoValue(info, QStringLiteral("Pages")), QStringLiteral("3"));
    // Without -l, pdftotext reads from page 3 to the end.
    const QString chart = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"), path, QStringLiteral("-")});
    QVERIFY(chart.contains(QStringLiteral("Kesseltemperatur (°C)")));
    QVERIFY(chart.contains(QStringLiteral("Seite: 3 von 3")));
}

void TestProtocolPdf::stoppedWritingLeavesTheFileAlone()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("stopped")));
    const QString folder = m_dir.filePath(QStringLiteral("stopped"));
    const QString path = folder + QStringLiteral("/existing.pdf");
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("earlier protocol");
    existing.close();

    // 80 lines need three table sheets, so five sheets in all. The callback answers true for 0 and
    // 1 and false for 2, which stops the writing before the end. writePdf must then return false
    // and leave the earlier file's bytes untouched.
    const auto r = report(logLines(80));
    QVERIFY(!r->writePdf(path, [](int done, int) { return done < 2; }));
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("earlier protocol"));
    // No temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("existing.pdf")});
}

void TestProtocolPdf::folderThatDoesNotExist()
{
    const QString path = m_dir.filePath(QStringLiteral("missing/Report - Neubau.pdf"));
    const auto r = report(logLines(1));
    // writePdf must throw core::common::Error rather than return. The error text must name the
    // path in the platform's separators, and afterwards no file may exist at that path.
    try {
        r->writePdf(path);
        QFAIL("no error");
    } catch (const core::common::Error &e) {
        QVERIFY2(e.text().contains(QDir::toNativeSeparators(path)), qPrintable(e.text()));
    }
    QVERIFY(!QFile::exists(path));
}

TARV_TEST_MAIN(TestProtocolPdf)
#include "test_protocol_pdf.moc"
