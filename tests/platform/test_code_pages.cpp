// Windows code pages: the built-in tables, other code pages, the byte-exact round trip and "?" for what does not fit.
#include "platform/code_pages.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

using platform::decodeCodePage;
using platform::encodeCodePage;

// decodeCodePage and encodeCodePage are checked per Windows code page number: 1250 and 1252 from
// the built-in tables, 65001 as UTF-8, 1251 through the system, and any other number as 1252.
class TestCodePages : public QObject {
    Q_OBJECT
private slots:
    void decoding_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1252: umlauts, euro sign, typographic quotes")
            << 1252 << QByteArray("\xC4\xF6\xDF \x80 \x84" "a\x93") << QStringLiteral("Äöß € „a“");
        QTest::newRow("1252: undefined bytes keep their number")
            << 1252 << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
        QTest::newRow("1252: UTF-8 bytes are two characters") << 1252 << QByteArray("\xC3\xA4") << QStringLiteral("Ã¤");
        // The same byte values give other letters under 1250 than under 1252.
        QTest::newRow("1250: Croatian letters")
            << 1250 << QByteArray("\xE8\xE6\x9A\x9E\xD0\xF0 \xC8\x8A") << QStringLiteral("čćšžĐđ ČŠ");
        QTest::newRow("1250: undefined bytes keep their number")
            << 1250 << QByteArray("\x81\x83\x88\x90\x98") << QStringLiteral("\u0081\u0083\u0088\u0090\u0098");
        // Under 65001 a two-byte UTF-8 sequence gives one character.
        QTest::newRow("65001 is UTF-8") << 65001 << QByteArray("S\xC3\xBC" "d") << QStringLiteral("Süd");
        // 1251 has no built-in table here and goes through the system's conversion.
        QTest::newRow("1251 through the system") << 1251 << QByteArray("\xCA\xEE\xF2\xE5\xEB") << QStringLiteral("Котел");
        // An unknown number falls back to 1252, so "\x80" is the euro sign.
        QTest::newRow("unknown code page read as 1252") << 12345 << QByteArray("\x80\xFC") << QStringLiteral("€ü");
        // Unlike decodeLogText, a NUL here is kept as a character and does not end the text.
        QTest::newRow("NUL is a character") << 1252 << QByteArray("a\0b", 3) << QString::fromLatin1("a\0b", 3);
        QTest::newRow("empty") << 1250 << QByteArray() << QString();
    }
    void decoding()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeCodePage(bytes, codePage), text);
    }

    void encoding_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1252: umlauts, euro sign, degree sign")
            << 1252 << QStringLiteral("Süd € 5°") << QByteArray("S\xFC" "d \x80 5\xB0");
        QTest::newRow("1252: outside the code page becomes a question mark")
            << 1252 << QStringLiteral("aΩč") << QByteArray("a??");
        // A character outside the basic plane takes two UTF-16 units but gives a single question
        // mark.
        QTest::newRow("1252: one question mark outside the basic plane")
            << 1252 << QStringLiteral("\U0001F525x") << QByteArray("?x");
        // A lone surrogate that is not part of a pair also gives one question mark.
        QTest::newRow("1252: a lone surrogate is one question mark")
            << 1252 << QString(QChar(0xD800)) + u'x' << QByteArray("?x");
        // 1250 has places for € and Ä but none for Ħ, which becomes a question mark.
        QTest::newRow("1250: Croatian letters, and what it lacks")
            << 1250 << QStringLiteral("čćšžĐđ €ÄĦ") << QByteArray("\xE8\xE6\x9A\x9E\xD0\xF0 \x80\xC4?");
        QTest::newRow("65001 is UTF-8") << 65001 << QStringLiteral("Süd Ω") << QByteArray("S\xC3\xBC" "d \xCE\xA9");
        // In 1251 the euro sign has a place of its own, while Ω and the character outside the
        // basic plane become one question mark each.
        QTest::newRow("1251 through the system, question marks for what it lacks")
            << 1251 << QStringLiteral("Котел Ω\U0001F525 €") << QByteArray("\xCA\xEE\xF2\xE5\xEB ?? \x88");
        QTest::newRow("unknown code page written as 1252") << 12345 << QStringLiteral("€üΩ") << QByteArray("\x80\xFC?");
        QTest::newRow("empty") << 1252 << QString() << QByteArray();
    }
    void encoding()
    {
        QFETCH(int, codePage);
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeCodePage(text, codePage), bytes);
    }

    void everyByteRoundTrips_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::newRow("1250") << 1250;
        QTest::newRow("1252") << 1252;
    }
    // All 256 byte values must decode to exactly 256 characters with no replacement character and
    // encode back to the same bytes; this only works if every undefined byte keeps its own number.
    void everyByteRoundTrips()
    {
        QFETCH(int, codePage);
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
        const QString text = decodeCodePage(bytes, codePage);
        QCOMPARE(text.size(), 256);
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QCOMPARE(encodeCodePage(text, codePage), bytes);
    }

    void ansiCodePageOutsideWindows()
    {
#ifdef Q_OS_WIN
        QSKIP("on Windows the system's own code page");
#else
        // Outside Windows the ANSI code page is fixed at 1252.
        QCOMPARE(platform::ansiCodePage(), 1252);
#endif
    }
};

TARV_TEST_GUILESS_MAIN(TestCodePages)
#include "test_code_pages.moc"
