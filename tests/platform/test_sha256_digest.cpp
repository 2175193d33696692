// The system's SHA-256 against the standard's answers, whole and in pieces, and a file read in pieces.
#include "core/common/sha256.h"
#include "platform/sha256_digest.h"
#include "tests/support/test_main.h"

#include <QTemporaryDir>

// sha256Hex, the piecewise Sha256Digest and fileSha256Hex are each checked against the same known
// digests in lowercase hex.
class TestSha256Digest : public QObject {
    Q_OBJECT
private slots:
    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        // 56 bytes leave no room for the padding in one 64-byte block, so the hash runs over two
        // blocks.
        QTest::newRow("two blocks") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                    << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        QTest::newRow("a million a") << QByteArray(1000000, 'a') << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    }
    // Whole, and added in uneven pieces; a file of the same bytes, which is read in pieces of its own.
    void knownAnswers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, digest);
        QCOMPARE(core::common::sha256Hex(bytes), digest);

        platform::Sha256Digest pieces;
        // Piece sizes grow as 1, 4, 13, 40, ..., and the last piece is cut to what remains; "abc"
        // is added as "a" and then "bc", and for empty input add is never called, so result() must
        // still give the digest of nothing.
        for (qsizetype at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece * 3 + 1)
            QVERIFY(pieces.add(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at))));
        // result() gives the raw digest bytes; toHex turns them into lowercase hex to match the
        // expected text.
        QCOMPARE(QString::fromLatin1(pieces.result().toHex()), digest);

        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Protokoll.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QCOMPARE(core::common::fileSha256Hex(file.fileName()), digest);
    }
    void aFileThatIsNotThereIsSaidInWords()
    {
        // errorOf runs the lambda and returns the error text it raised; for a missing file that
        // text must be in German.
        const QString error = testsupport::errorOf([] { core::common::fileSha256Hex(QStringLiteral("/gibt/es/nicht.pdf")); });
        QVERIFY2(error.contains(QStringLiteral("kann nicht gelesen werden")), qPrintable(error));
    }
};

TARV_TEST_GUILESS_MAIN(TestSha256Digest)
#include "test_sha256_digest.moc"
