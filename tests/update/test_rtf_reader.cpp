// The RTF reader on descriptions as word processors write them.
#include "core/common/error.h"
#include "core/update/rtf_reader.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using core::update::readRtf;

namespace {

// As a simple word processor saves German text: code page 1252, font and colour tables, a generator.
const QByteArray wordPadGerman =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f1\\fs28\\lang7 Neue Funktionen\\b0\\fs22\\par\r\n"
    "\\pard\\f0 Gr\\'fc\\'dfe aus M\\'fcnchen: \\cf1 rot\\cf0  und \\cf2\\i blau\\i0\\cf0\\par\r\n"
    "\\li360\\fi-360\\ul unterstrichen\\ulnone\\line zweite Zeile\\par\r\n"
    "}\r\n";

// As a full word processor saves Croatian text: code page 1250 through the font's
// character set, style sheet, document information, theme data, nested groups,
// \u escapes with their fallbacks and a picture in two forms.
const QByteArray wordCroatian =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0"
    "{\\fonttbl{\\f0\\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fswiss\\fcharset238 Tahoma{\\*\\falt Verdana};}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green128\\blue0;}"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\f0\\fs24 \\snext0 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}}\r\n"
    "{\\info{\\title Opis}{\\author Razvoj}{\\creatim\\yr2026\\mo12\\dy1}}{\\*\\themedata 504b0304}\r\n"
    "\\pard\\plain \\f1\\fs20 Nova verzija: \\'e8\\'e6\\'9a\\'9e \\u268\\'c8 \\uc2\\u8364\\'80\\'80 i "
    "{\\b podebljano {\\i ugnije\\'9e\\'f0eno} dalje} \\cf2 normalno\\par\r\n"
    "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Slika}}}\\pngblip\\picw10\\pich10 89504e470d0a1a0a}}"
    "{\\nonshppict{\\pict\\wmetafile8\\picw10 0100}}kraj\\par}";

// The character format inside the first place where text occurs, or an empty format when the text
// is absent. The empty format then fails the callers' comparisons.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return {};
    // QTextCursor takes a non-const document. The cursor here only reads.
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    // charFormat gives the format of the character before the cursor. One past the start of the
    // match is therefore the match's first character, not the text before it.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

} // namespace

// Each case feeds raw RTF bytes to the reader and checks the resulting QTextDocument's text,
// formats, refusals, or time spent.
class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void germanFormatting();
    void croatianFormatting();
    void notRtf_data();
    void notRtf();
    void boundedWork_data();
    void boundedWork();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("word pad, German")
        << wordPadGerman
        << QStringLiteral("Neue Funktionen\nGrüße aus München: rot und blau\nunterstrichen\u2028zweite Zeile\n");
    QTest::newRow("word processor, Croatian")
        << wordCroatian << QStringLiteral("Nova verzija: čćšž Č € i podebljano ugniježđeno dalje normalno\nkraj\n");
    QTest::newRow("uc0 has no fallback") << QByteArray("{\\rtf1\\ansi\\uc0\\u252 ber}") << QStringLiteral("über");
    QTest::newRow("negative \\u, surrogate pair")
        << QByteArray("{\\rtf1\\ansi\\uc1 a\\u-10179?\\u-8704?b}") << QStringLiteral("a\U0001F600b");
    QTest::newRow("fallback ends at a group")
        << QByteArray("{\\rtf1\\ansi\\uc3\\u252{x}y}") << QStringLiteral("üxy");
    QTest::newRow("uc is per group")
        << QByteArray("{\\rtf1\\ansi{\\uc2 \\u252 ??}\\u246 ?!}") << QStringLiteral("üö!");
    // \~ becomes a non-breaking space and \- (an optional hyphen) gives no character.
    QTest::newRow("escaped symbols")
        << QByteArray("{\\rtf1\\ansi \\{a\\} \\\\ b\\~c\\emdash d\\ldblquote e\\rdblquote\\tab f\\-g}")
        << QStringLiteral("{a} \\ b\u00A0c\u2014d\u201Ce\u201D\tfg");
    // \bin3 takes the next three bytes as data, braces included. Only the brace after them closes
    // the picture group.
    QTest::newRow("binary picture data")
        << QByteArray("{\\rtf1\\ansi a{\\pict\\bin3 }{}}b}") << QStringLiteral("ab");
    QTest::newRow("unknown starred destination")
        << QByteArray("{\\rtf1\\ansi a{\\*\\unknownword {nested} text}b}") << QStringLiteral("ab");
    // The field's instruction is dropped and only its result is text.
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1\\ansi {\\field{\\*\\fldinst HYPERLINK \"http://h/\"}{\\fldrslt Seite}}}")
        << QStringLiteral("Seite");
    QTest::newRow("header and footer skipped")
        << QByteArray("{\\rtf1\\ansi{\\header Kopf}{\\footer Fuss}Text}") << QStringLiteral("Text");
    // CR LF in the source is not text. A backslash before the line end ends a paragraph.
    QTest::newRow("line ends in the source are no text")
        << QByteArray("{\\rtf1\\ansi ein\r\nWort\\\r\nneu}") << QStringLiteral("einWort\nneu");
    // An unclosed document still yields its text. Text after the closing brace is ignored.
    QTest::newRow("unclosed document") << QByteArray("{\\rtf1\\ansi offen") << QStringLiteral("offen");
    QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}b") << QStringLiteral("a");
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    const std::unique_ptr<QTextDocument> doc = readRtf(rtf);
    // toRawText keeps U+2029 between paragraphs and U+2028 for \line. Only U+2029 becomes LF, so
    // the expected text keeps U+2028.
    QCOMPARE(doc->toRawText().replace(QChar::ParagraphSeparator, u'\n'), text);
}

void TestRtfReader::germanFormatting()
{
    const std::unique_ptr<QTextDocument> doc = readRtf(wordPadGerman);

    const QTextCharFormat heading = formatOf(*doc, QStringLiteral("Neue Funktionen"));
    QCOMPARE(heading.fontWeight(), int(QFont::Bold));
    // \fs counts half points: \fs28 gives 14 pt, and \fs22 below gives 11 pt.
    QCOMPARE(heading.fontPointSize(), 14.0);
    // The heading uses \f1, the family named in the font table, not the default \f0.
    QCOMPARE(heading.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(doc->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(doc->firstBlock().blockFormat().bottomMargin(), 200 / 15.0); // \sa200: twips as pixels at 96 dpi

    const QTextCharFormat body = formatOf(*doc, QStringLiteral("Grüße"));
    QCOMPARE(body.fontWeight(), int(QFont::Normal));
    QCOMPARE(body.fontPointSize(), 11.0);
    QCOMPARE(body.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
    const QTextBlock second = doc->firstBlock().next();
    QCOMPARE(second.blockFormat().alignment(), Qt::AlignLeft);
    // \pard resets the paragraph, so \sa200 and \qc of the heading do not carry over.
    QCOMPARE(second.blockFormat().bottomMargin(), 0.0);
    // \li360 and \fi-360 are twips: 360 / 15 gives 24 pixels at 96 dpi, the first line pulled back
    // by the same amount.
    QCOMPARE(second.next().blockFormat().leftMargin(), 24.0);
    QCOMPARE(second.next().blockFormat().textIndent(), -24.0);
    // \cf0 and text with no colour set leave the foreground unset, not set to a colour.
    QVERIFY(!body.hasProperty(QTextFormat::ForegroundBrush));

    QCOMPARE(formatOf(*doc, QStringLiteral("rot")).foreground().color(), QColor(255, 0, 0));
    const QTextCharFormat blue = formatOf(*doc, QStringLiteral("blau"));
    QCOMPARE(blue.foreground().color(), QColor(0, 0, 255));
    QVERIFY(blue.fontItalic());
    // "und" lies between \cf0 and \cf2\i, so italic starts only at "blau".
    QVERIFY(!formatOf(*doc, QStringLiteral("und")).fontItalic());
    QVERIFY(formatOf(*doc, QStringLiteral("unterstrichen")).fontUnderline());
    QVERIFY(!formatOf(*doc, QStringLiteral("zweite")).fontUnderline());
}

void TestRtfReader::croatianFormatting()
{
    const std::unique_ptr<QTextDocument> doc = readRtf(wordCroatian);

    const QTextCharFormat plain = formatOf(*doc, QStringLiteral("Nova"));
    // \plain clears earlier character settings and \f1\fs20 gives Tahoma at 10 pt; the alternate
    // font in the font table is not used.
    QCOMPARE(plain.fontPointSize(), 10.0);
    QCOMPARE(plain.fontFamilies().toStringList(), QStringList{QStringLiteral("Tahoma")});
    QCOMPARE(plain.fontWeight(), int(QFont::Normal));

    const QTextCharFormat outer = formatOf(*doc, QStringLiteral("podebljano"));
    QCOMPARE(outer.fontWeight(), int(QFont::Bold));
    QVERIFY(!outer.fontItalic());
    const QTextCharFormat inner = formatOf(*doc, QStringLiteral("ugniježđeno"));
    // The inner group adds italic to the bold it inherits.
    QCOMPARE(inner.fontWeight(), int(QFont::Bold));
    QVERIFY(inner.fontItalic());
    // Closing the italic group brings back the outer group's state, still bold.
    const QTextCharFormat after = formatOf(*doc, QStringLiteral("dalje"));
    QCOMPARE(after.fontWeight(), int(QFont::Bold));
    QVERIFY(!after.fontItalic());
    const QTextCharFormat closing = formatOf(*doc, QStringLiteral("normalno"));
    // After the bold group closes, weight is normal again, and \cf2 takes the second colour-table
    // entry.
    QCOMPARE(closing.fontWeight(), int(QFont::Normal));
    QCOMPARE(closing.foreground().color(), QColor(0, 128, 0));
}

void TestRtfReader::notRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("plain text") << QByteArray("Neue Version 328");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("HTML error page") << QByteArray("<html><body>Not Found</body></html>");
    QTest::newRow("truncated signature") << QByteArray("{\\rt");
}

// Any input without the RTF signature, including empty data, makes readRtf throw instead of
// returning a document.
void TestRtfReader::notRtf()
{
    QFETCH(QByteArray, data);
    QVERIFY_THROWS_EXCEPTION(core::common::Error, readRtf(data));
}

// Descriptions within the download limit that would cost the reader seconds and
// hundreds of MB are refused quickly; one of a few pages is read whole.
void TestRtfReader::boundedWork_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("blocks");

    // Each of the first three rows is within the download size but would build a huge document or
    // nesting. They must throw instead of being read.
    QTest::newRow("a million paragraphs") << "{\\rtf1\\ansi " + QByteArray("\\par").repeated(1000000) + "}" << false << 0;
    QTest::newRow("a million bold runs") << "{\\rtf1\\ansi " + QByteArray("{\\b x}y").repeated(500000) + "}" << false << 0;
    QTest::newRow("groups a million deep") << "{\\rtf1\\ansi " + QByteArray("{").repeated(1000000) + "x}" << false << 0;
    // 98 braces plus the document's own make 99 levels, closed by 99 braces: still read, into one
    // block.
    QTest::newRow("groups 99 deep") << "{\\rtf1\\ansi " + QByteArray("{").repeated(98) + "x" + QByteArray("}").repeated(99)
                                    << true << 1;
    // Plain text is refused here too when it is this long.
    QTest::newRow("plain text of half a million lines") << QByteArray("Zeile\r\n").repeated(500000) << false << 0;
    // 2000 \par give 2001 blocks: the text after the last \par, here empty, forms one more block.
    QTest::newRow("a few pages") << "{\\rtf1\\ansi " + QByteArray("Eine Zeile mit {\\b fett} und {\\i kursiv}.\\par ").repeated(2000) + "}"
                                 << true << 2001;
}

void TestRtfReader::boundedWork()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, read);
    QFETCH(int, blocks);
    QElapsedTimer clock;
    clock.start();
    // readDescription, not readRtf, is timed, so both its limits and its refusals are covered.
    if (read)
        QCOMPARE(core::update::readDescription(data)->blockCount(), blocks);
    else
        QVERIFY_THROWS_EXCEPTION(core::common::Error, core::update::readDescription(data));
    // Both reading and refusing must finish within two seconds.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
}

TARV_TEST_GUILESS_MAIN(TestRtfReader)
#include "test_rtf_reader.moc"
