// The profile writer: in-place key updates, encodings, and refused writes.
#include "core/common/error.h"
#include "core/programs/profile_writer.h"
#include "tests/support/test_support.h"
#include "tests/support/test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Truncate makes the given bytes the file's whole content.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// withProfileString and withProfileStrings turn the bytes of a file into new bytes without
// touching the disk; writeProfileString does the same to a file on disk.
class TestProfileWriter : public QObject {
    Q_OBJECT

private slots:
    void setsOneKey_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        const QString pm = QStringLiteral("ProgramMode");
        // From empty input both the section header and the key are created, with CR LF line ends.
        QTest::newRow("new file: section and key, CR LF")
            << QByteArray() << pm << "Entries" << "2" << QByteArray("[ProgramMode]\r\nEntries=2\r\n");
        // Section and key match without regard to case, and both keep the spelling already in the
        // file.
        QTest::newRow("existing key in place, section and key in other case keep their spelling")
            << QByteArray("[programmode]\r\nentries=8\r\nLine1=A\r\n") << pm << "Entries" << "5"
            << QByteArray("[programmode]\r\nentries=5\r\nLine1=A\r\n");
        // The blanks in the header stay, but the replaced key line is rewritten as Entries=5
        // without its blanks.
        QTest::newRow("blanks around names and the equals sign")
            << QByteArray("[ ProgramMode ]\r\n  Entries = 4\r\nx=1\r\n") << pm << "Entries" << "5"
            << QByteArray("[ ProgramMode ]\r\nEntries=5\r\nx=1\r\n");
        // A new key goes after the section's last non-blank line, so the blank line stays in front
        // of [Other].
        QTest::newRow("missing key after the section's last line, blank line before the next section stays")
            << QByteArray("[ProgramMode]\r\nEntries=1\r\n\r\n[Other]\r\nx=1\r\n") << pm << "Line1" << "A"
            << QByteArray("[ProgramMode]\r\nEntries=1\r\nLine1=A\r\n\r\n[Other]\r\nx=1\r\n");
        // A section made of its header alone gets the key directly below that header.
        QTest::newRow("missing key in a section with only a header")
            << QByteArray("[ProgramMode]\r\n[Other]\r\n") << pm << "Entries" << "0"
            << QByteArray("[ProgramMode]\r\nEntries=0\r\n[Other]\r\n");
        // A missing section is appended after everything else, with comments and other sections
        // left as they were.
        QTest::newRow("missing section at the end, comments and other sections kept")
            << QByteArray("; Kessel\r\n[Other]\r\nEntries=7\r\n") << pm << "Entries" << "0"
            << QByteArray("; Kessel\r\n[Other]\r\nEntries=7\r\n[ProgramMode]\r\nEntries=0\r\n");
        // Only the key inside the named section is replaced, not one of the same name elsewhere.
        QTest::newRow("same key in another section is not touched")
            << QByteArray("[Other]\r\nEntries=7\r\n[ProgramMode]\r\nEntries=1\r\n") << pm << "Entries" << "2"
            << QByteArray("[Other]\r\nEntries=7\r\n[ProgramMode]\r\nEntries=2\r\n");
        // A line that starts with ";" is a comment even when it reads like the key, so a real key
        // is added below it.
        QTest::newRow("a commented-out key is no key")
            << QByteArray("[ProgramMode]\r\n;Entries=9\r\n") << pm << "Entries" << "1"
            << QByteArray("[ProgramMode]\r\n;Entries=9\r\nEntries=1\r\n");
        // A last line without a line end gets one before anything is appended.
        QTest::newRow("last line without line end gets one before the new key")
            << QByteArray("[ProgramMode]\r\nEntries=1") << pm << "Line1" << "A"
            << QByteArray("[ProgramMode]\r\nEntries=1\r\nLine1=A\r\n");
        QTest::newRow("last line without line end gets one before the new section")
            << QByteArray("[Other]\r\nx=1") << pm << "Entries" << "0"
            << QByteArray("[Other]\r\nx=1\r\n[ProgramMode]\r\nEntries=0\r\n");
        // A replaced line keeps its own line end, here LF, and untouched lines keep theirs.
        QTest::newRow("LF line ends of other lines stay; a replaced line keeps its own")
            << QByteArray("[ProgramMode]\nEntries=1\nLine1=A\n") << pm << "Entries" << "3"
            << QByteArray("[ProgramMode]\nEntries=3\nLine1=A\n");
        QTest::newRow("equals sign and semicolon in a value are written verbatim")
            << QByteArray() << pm << "Line1" << "a=b;c" << QByteArray("[ProgramMode]\r\nLine1=a=b;c\r\n");
        // CR and LF are removed from the value, so a value always fits on one line.
        QTest::newRow("line breaks in a value are removed")
            << QByteArray() << pm << "Line1" << "Estrich\r\nA\nB\rC" << QByteArray("[ProgramMode]\r\nLine1=EstrichABC\r\n");
        // An empty value still writes the key and its equals sign.
        QTest::newRow("empty value ends the line with the equals sign")
            << QByteArray("[ProgramMode]\r\nDuration1=5\r\n") << pm << "Duration1" << ""
            << QByteArray("[ProgramMode]\r\nDuration1=\r\n");
        // A file without a mark is written in Windows-1252.
        QTest::newRow("new file in Windows-1252")
            << QByteArray() << pm << "Line1" << QStringLiteral("Süd € 5°") << QByteArray("[ProgramMode]\r\nLine1=S\xFC" "d \x80 5\xB0\r\n");
        // The character outside the basic plane gives only one question mark, as encodeCodePage
        // does.
        QTest::newRow("characters outside Windows-1252 become question marks")
            << QByteArray() << pm << "Line1" << QStringLiteral("Ω\U0001F525") << QByteArray("[ProgramMode]\r\nLine1=??\r\n");
        // Untouched lines are copied byte for byte, undefined 1252 bytes included.
        QTest::newRow("8-bit bytes of other lines kept, also undefined ones")
            << QByteArray("[Other]\r\nx=\xE4\x81\x9D\r\n[ProgramMode]\r\nEntries=1\r\n") << pm << "Entries" << "2"
            << QByteArray("[Other]\r\nx=\xE4\x81\x9D\r\n[ProgramMode]\r\nEntries=2\r\n");
        // Matching without regard to case also covers 1252 letters: the header byte \xC4 is found
        // by "äNDERUNG".
        QTest::newRow("section matched in Windows-1252 without regard to case")
            << QByteArray("[\xC4nderung]\r\nA=1\r\n") << QStringLiteral("äNDERUNG") << "a" << "2"
            << QByteArray("[\xC4nderung]\r\nA=2\r\n");
        // A file that begins with the UTF-8 mark keeps it, and new text is written in UTF-8.
        QTest::newRow("UTF-8 file with mark stays UTF-8")
            << QByteArray("\xEF\xBB\xBF[ProgramMode]\r\nEntries=1\r\n") << pm << "Line1" << QStringLiteral("Süd")
            << QByteArray("\xEF\xBB\xBF[ProgramMode]\r\nEntries=1\r\nLine1=S\xC3\xBC" "d\r\n");
        // utf16WithMark builds UTF-16 text with its mark, little-endian when the flag is true and
        // big-endian when it is false.
        QTest::newRow("UTF-16 LE file stays UTF-16 LE")
            << testsupport::utf16WithMark(QStringLiteral("; Gerät\r\n[programmode]\r\nENTRIES=8\r\n"), true) << pm << "Entries" << "5"
            << testsupport::utf16WithMark(QStringLiteral("; Gerät\r\n[programmode]\r\nENTRIES=5\r\n"), true);
        // A new key in a UTF-16 file is written in the file's own encoding, so Ω needs no question
        // mark.
        QTest::newRow("UTF-16 LE file gets a new key in UTF-16 LE")
            << testsupport::utf16WithMark(QStringLiteral("[ProgramMode]\r\nEntries=1\r\n"), true) << pm << "Line1" << QStringLiteral("Süd Ω")
            << testsupport::utf16WithMark(QStringLiteral("[ProgramMode]\r\nEntries=1\r\nLine1=Süd Ω\r\n"), true);
        QTest::newRow("UTF-16 BE file stays UTF-16 BE")
            << testsupport::utf16WithMark(QStringLiteral("[Other]\r\nx=1\r\n"), false) << pm << "Entries" << "0"
            << testsupport::utf16WithMark(QStringLiteral("[Other]\r\nx=1\r\n[ProgramMode]\r\nEntries=0\r\n"), false);
    }

    void setsOneKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QCOMPARE(core::programs::withProfileString(before, section, key, value), after);
    }

    // Setting the export's keys in one pass gives the bytes that setting them
    // one after the other gives, on every shape of file.
    void batchEqualsKeyByKey_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");

        const QString pm = QStringLiteral("ProgramMode");
        QTest::newRow("new file") << QByteArray() << pm;
        // A lower-case section between two others, with blank lines after it and a last line
        // without a line end.
        QTest::newRow("section of 8 programs between others, lower case")
            << QByteArray("; Kessel\r\n[Anzeige]\r\nEntries=99\r\n\r\n[programmode]\r\nentries=8\r\nLINE1=a\r\n"
                          "Line7=x\r\n\r\n\r\n[Service]\r\nCode=4711") << pm;
        // The section holds a key twice; the single-key path decides which one is changed, and the
        // batch must agree.
        QTest::newRow("a key twice: the first one counts")
            << QByteArray("[ProgramMode]\r\nLine1=a\r\nLine1=b\r\n") << pm;
        // The section appears twice under different case.
        QTest::newRow("section twice: the first one counts")
            << QByteArray("[ProgramMode]\r\nEntries=1\r\n[Other]\r\n[PROGRAMMODE]\r\nLine1=x\r\n") << pm;
        // The section header is the last line and has no line end, so any key added needs one
        // inserted first.
        QTest::newRow("section header without line end at the end") << QByteArray("[x]\r\n[ProgramMode]") << pm;
        QTest::newRow("other section without line end at the end") << QByteArray("[Other]\r\nk=v") << pm;
        QTest::newRow("blank lines with blanks and tabs after the section")
            << QByteArray("[ProgramMode]\nEntries=3\n \t\n\n[Other]\n") << pm;
        // Byte A0 is the no-break space in 1252; both paths must treat it alike when looking for
        // the section's last non-blank line.
        QTest::newRow("no-break space is blank in Windows-1252")
            << QByteArray("[ProgramMode]\r\nEntries=3\r\n\xA0\r\n") << pm;
        // The same no-break space directly in front of a section header.
        QTest::newRow("no-break space before a section header") << QByteArray("\xA0[ProgramMode]\r\nx=1\r\n") << pm;
        // Lines that end in a lone CR.
        QTest::newRow("lone CR line ends") << QByteArray("[ProgramMode]\rEntries=2\rLine2=b\r") << pm;
        QTest::newRow("comments and keys without value")
            << QByteArray("[ProgramMode]\r\n;Line1=c\r\nLine2\r\n=5\r\n") << pm;
        // A UTF-16 LE file with half a code unit left over at its end.
        QTest::newRow("UTF-16 LE with an odd last byte")
            << testsupport::utf16WithMark(QStringLiteral("[ProgramMode]\r\nEntries=1\r\n"), true) + QByteArray("\x41", 1) << pm;
        // A section whose name holds an umlaut in a UTF-8 file, asked for in other case.
        QTest::newRow("UTF-8 section name with umlaut") << QByteArray("\xEF\xBB\xBF[\xC3\x84nderung]\r\n") << QStringLiteral("ändERUNG");
        // A section name that 1252 cannot represent.
        QTest::newRow("section name outside the code page") << QByteArray("[a]\r\n") << QStringLiteral("Ω");
    }

    void batchEqualsKeyByKey()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        // Twelve entries, among them keys repeated in other case, a key with blanks around it, a
        // key outside 1252, a value with a line break, a value with an equals sign and semicolon,
        // and an empty value.
        const QList<core::programs::ProfileEntry> entries{
            {"Entries", "3"}, {"Line1", "Süd=Nord; Halle"}, {"Duration1", ""}, {"Temperatures1", "20,\r\n25"},
            {"EndTemp1", "-5"}, {"line1", "zweimal"}, {"Line2", "B"}, {"Ω1", "ω"}, {" Line3 ", "C"}, {"Line3", "D"},
            {"EndTemp2", "20"}, {"ENTRIES", "2"}};
        QByteArray keyByKey = before;
        // The reference applies the entries one after another, so a later entry whose key differs
        // only in case changes the line an earlier one wrote.
        for (const core::programs::ProfileEntry &entry : entries)
            keyByKey = core::programs::withProfileString(keyByKey, section, entry.key, entry.value);
        // The one-pass result must equal the reference byte for byte, on every file shape in the
        // rows above.
        QCOMPARE(core::programs::withProfileStrings(before, section, entries), keyByKey);
    }

    void writesTheFileAtOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TARVENIK.PRG"));
        // The first call creates the file; the second reads it back and adds its key below the
        // first.
        core::programs::writeProfileString(path, QStringLiteral("ProgramMode"), QStringLiteral("Entries"), QStringLiteral("1"));
        QCOMPARE(readFile(path), QByteArray("[ProgramMode]\r\nEntries=1\r\n"));
        core::programs::writeProfileString(path, QStringLiteral("ProgramMode"), QStringLiteral("Line1"), QStringLiteral("A"));
        QCOMPARE(readFile(path), QByteArray("[ProgramMode]\r\nEntries=1\r\nLine1=A\r\n"));
    }

    void refusedWrite_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that does not exist") << QStringLiteral("missing/TARVENIK.PRG");
        QTest::newRow("a folder in the file's place") << QStringLiteral("folder");
        QTest::newRow("read-only file") << QStringLiteral("readonly/TARVENIK.PRG");
    }

    void refusedWrite()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        // "folder" is a directory, so writing to a file of that path must fail.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("readonly")));
        const QString readOnly = dir.filePath(QStringLiteral("readonly/TARVENIK.PRG"));
        const QByteArray old("[ProgramMode]\r\nEntries=3\r\n");
        // The old content is written in every row, so the end of the test can check the read-only
        // file is unchanged even where it was not the target.
        writeFile(readOnly, old);
        // Only the read-only row makes the file unwritable; the other rows leave it writable.
        if (target.startsWith(QLatin1String("readonly"))) {
            QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            // The test is skipped where neither permissions nor the immutable attribute stop this
            // user from writing.
            if (!makeUnwritable(readOnly))
                QSKIP("file permissions do not stop this user from writing");
        }

        const QString path = dir.filePath(target);
        try {
            core::programs::writeProfileString(path, QStringLiteral("ProgramMode"), QStringLiteral("Entries"), QStringLiteral("5"));
            // Released before QFAIL, which leaves the slot, so the file does not stay immutable.
            releaseUnwritable(readOnly);
            QFAIL("the write was not refused");
        } catch (const core::common::Error &e) {
            // The file's name and the system's reason.
            const QString named = QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path) + QStringLiteral(". ");
            // The text must go on after the prefix with the system's reason.
            QVERIFY2(e.text().startsWith(named) && e.text().size() > named.size(), qPrintable(e.text()));
        }
        releaseUnwritable(readOnly);
        // A refused write leaves the old content in place.
        QCOMPARE(readFile(readOnly), old);
        // A refused write must not create the missing folder.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing"))));
    }

private:
    // Permissions do not stop the superuser; the immutable attribute does, where the file system has it.
    static bool makeUnwritable(const QString &path)
    {
        QFile probe(path);
        // Append mode does not truncate, so the probe leaves the content intact; if the file
        // cannot be opened for writing, the permissions alone already suffice.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return true;
        probe.close();
        // chattr +i sets the immutable attribute; a failed or missing chattr gives a non-zero
        // result, and so false.
        return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }

    static void releaseUnwritable(const QString &path)
    {
        QFile probe(path);
        // chattr -i is run only for a file that still cannot be opened for writing.
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
        // Gives the owner write access back after the test.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
};

TARV_TEST_GUILESS_MAIN(TestProfileWriter)
#include "test_profile_writer.moc"
