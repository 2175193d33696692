// Hashing with the system's SHA-256; a file is read in pieces, so that its size costs no memory.
#include "core/common/sha256.h"

#include "core/common/error.h"
#include "platform/sha256_digest.h"

#include <QDir>
#include <QFile>

namespace core::common {

namespace {

QString hexOf(platform::Sha256Digest &digest)
{
    const QByteArray bytes = digest.result();
    // An empty digest is taken as the system refusing SHA-256, and it is never turned into an
    // empty hex text.
    if (bytes.isEmpty())
        throw Error(QStringLiteral("Die Prüfsumme lässt sich nicht berechnen: das System verweigert das Hashverfahren SHA-256."));
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

QString sha256Hex(QByteArrayView bytes)
{
    platform::Sha256Digest digest;
    digest.add(bytes);
    return hexOf(digest);
}

QString fileSha256Hex(const QString &path)
{
    // Reads errorString at the moment of failure, so a failed open and a failed read both name
    // their own cause.
    const auto unreadable = [&](const QFile &file) {
        return Error(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(file);
    platform::Sha256Digest digest;
    // One 1 MiB buffer is reused for every read. It stays uninitialized because only the bytes
    // each read returns are hashed.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(piece.data(), piece.size());
        if (read < 0)
            throw unreadable(file);
        // Only a read of 0 ends the loop, because a short read is not yet the end of the file.
        if (read == 0)
            break;
        digest.add(QByteArrayView(piece.constData(), read));
    }
    return hexOf(digest);
}

} // namespace core::common
