// Hashing with Qt's SHA-256; a file is read in pieces, so that its size costs no memory.
#include "core/common/sha256.h"

#include "core/common/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace core::common {

QString sha256Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString fileSha256Hex(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw Error(QStringLiteral("%1 kann nicht gelesen werden: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace core::common
