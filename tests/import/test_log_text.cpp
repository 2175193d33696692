// Decoding, line splitting and field splitting of device log files.
#include "core/import/log_text.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QTest>

// Each *_data slot fills a table of rows, and the slot of the same name then runs once per row,
// reading the row's columns with QFETCH.
class TestLogText : public QObject {
    Q_OBJECT
private slots:
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString umlauts = QString::fromUtf8("Kessel Ä ö €");
        // A UTF-8 byte order mark before the UTF-8 bytes of the same text; the mark itself must
        // not show up in the result.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + umlauts.toUtf8() << umlauts;
        // Copies the QString's own UTF-16 code units as raw bytes after the FF FE mark.
        QTest::newRow("UTF-16 LE mark")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(umlauts.utf16()), umlauts.size() * 2)
            << umlauts;
        // Big-endian input is built by hand: the high byte and then the low byte of each code
        // unit, after the FE FF mark.
        QByteArray be("\xFE\xFF");
        for (QChar c : umlauts) {
            be.append(char(c.unicode() >> 8));
            be.append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("UTF-16 BE mark") << be << umlauts;
        // Without a mark the bytes are read as Windows-1252, where these single bytes give the
        // same text as the UTF-8 row above.
        QTest::newRow("no mark: Windows-1252") << QByteArray("Kessel \xC4 \xF6 \x80") << umlauts;
        // Bytes that 1252 leaves undefined become the code points of the same number, not a
        // replacement character.
        QTest::newRow("no mark: undefined bytes keep their number")
            << QByteArray("\x81\x8D\x8F\x90\x9D") << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D");
        // UTF-8 is never guessed without a mark, so the two bytes of one UTF-8 letter give two
        // characters.
        QTest::newRow("no mark: UTF-8 bytes read as 1252") << QByteArray("\xC3\xA4") << QString::fromUtf8("Ã¤");
        QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QString();
        // Only the full three-byte mark counts; two of its bytes are read as ordinary 1252 text.
        QTest::newRow("half a UTF-8 mark") << QByteArray("\xEF\xBB") << QString::fromUtf8("ï»");
        // The explicit length of 9 keeps the NUL and "c;d" in the array; decoding stops at the
        // NUL, so only "a;b\r\n" comes back.
        QTest::newRow("NUL ends the text") << QByteArray("a;b\r\n\0c;d", 9) << QStringLiteral("a;b\r\n");
        // In UTF-16 the text ends at a zero code unit, here the two zero bytes after "a\0".
        QTest::newRow("UTF-16 NUL ends the text") << QByteArray("\xFF\xFE" "a\0\0\0b\0", 8) << QStringLiteral("a");
        // An odd trailing byte is only half a code unit and is dropped.
        QTest::newRow("UTF-16 dangling byte") << QByteArray("\xFF\xFE" "a\0b", 5) << QStringLiteral("a");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(core::import::decodeLogText(bytes), text);
    }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
        QTest::newRow("CR") << "a\rb" << QStringList{"a", "b"};
        // Only CR directly followed by LF is one break; LF then CR are two breaks, with an empty
        // line between them.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("mixed") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
        // A break at the very end closes the last line without opening a new one, so an empty last
        // line needs a second break.
        QTest::newRow("final break starts no line") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("second final break: empty last line") << "a\r\nb\r\n\r\n" << QStringList{"a", "b", ""};
        QTest::newRow("final lone CR") << "a\r" << QStringList{"a"};
        QTest::newRow("empty line inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
        // A lone break is one empty line, while empty text gives no line at all.
        QTest::newRow("break only") << "\n" << QStringList{""};
        QTest::newRow("empty text has no lines") << "" << QStringList{};
        QTest::newRow("blanks kept") << " a \n b " << QStringList{" a ", " b "};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QStringList got;
        // splitLines yields QStringView pieces; each is copied into a QString so the list can be
        // compared.
        for (QStringView line : core::import::splitLines(text))
            got << line.toString();
        QCOMPARE(got, lines);
    }

    void fields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "a;b;c" << QStringList{"a", "b", "c"};
        QTest::newRow("nothing trimmed") << " a ; b " << QStringList{" a ", " b "};
        // An empty line gives no fields, but a line of one blank gives one field holding that
        // blank.
        QTest::newRow("empty line has no fields") << "" << QStringList{};
        QTest::newRow("blank line is one field") << " " << QStringList{" "};
        QTest::newRow("two separators: empty field") << "a;;b" << QStringList{"a", "", "b"};
        QTest::newRow("leading separator") << ";a" << QStringList{"", "a"};
        QTest::newRow("trailing separator") << "a;" << QStringList{"a", ""};
        // A lone separator stands between two empty fields.
        QTest::newRow("separator only") << ";" << QStringList{"", ""};
        QTest::newRow("quoted with separator") << "\"a;b\";c" << QStringList{"a;b", "c"};
        QTest::newRow("two quotes: empty field") << "\"\";x" << QStringList{"", "x"};
        // Inside quotes, two quote characters in a row stand for one.
        QTest::newRow("doubled quote inside") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
        // A quote that is never closed runs to the end of the line, separators included.
        QTest::newRow("no closing quote: to end of line") << "\"a;b;c" << QStringList{"a;b;c"};
        // Text after a closing quote, up to the next separator, becomes a field of its own, so "a"
        // and "b" come out apart.
        QTest::newRow("text after closing quote is a field") << "\"a\"b;c" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted last, trailing separator") << "x;\"a\";" << QStringList{"x", "a", ""};
        // A quote opens quoting only as a field's first character; anywhere else, and also after a
        // leading blank, it is ordinary text.
        QTest::newRow("quote inside unquoted field") << "a\"b;c" << QStringList{"a\"b", "c"};
        QTest::newRow("blank before quote: not quoted") << " \"a;b\"" << QStringList{" \"a", "b\""};
        // A lone quote opens a quoted field that stays empty and is never closed.
        QTest::newRow("single quote char") << "\"" << QStringList{""};
    }
    void fields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(core::import::splitFields(line), fields);
    }

    // A reader that needs only the first fields gets exactly those.
    void firstFields_data()
    {
        QTest::addColumn<QString>("line");
        // The lines are chosen so that a limit can fall after a separator, inside quotes, or after
        // a closing quote.
        QTest::newRow("plain") << "a;b;c;d;e;f;g";
        QTest::newRow("trailing separator after the last wanted field") << "a;b;";
        QTest::newRow("separators only") << ";;;;;;;;";
        QTest::newRow("quoted fields") << "\"a;b\";\"\";x\"y\"z;\"q";
        QTest::newRow("text after a closing quote") << "\"a\"b\"c\";d";
        QTest::newRow("empty line") << "";
    }
    void firstFields()
    {
        QFETCH(QString, line);
        const QStringList all = core::import::splitFields(line);
        // Limits run from 0, which must give no fields, to one past the full count, where the
        // limit caps nothing and mid returns the whole list.
        for (qsizetype max = 0; max <= all.size() + 1; ++max)
            QCOMPARE(core::import::splitFields(line, max), all.mid(0, max));
    }
};

TARV_TEST_GUILESS_MAIN(TestLogText)
#include "test_log_text.moc"
