// Packing with zlib's fastest level: a log file packs to a fraction of its size in a fraction of its import's time.
#include "core/import/original_file.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/common/sha256.h"
#include "platform/replacement_file.h"

#include <QDir>

namespace core::import {

namespace {

constexpr int kPackLevel = 1;

} // namespace

logs::KeptOriginal keepOriginal(const QString &fileName, const QByteArray &bytes)
{
    // The record stores the size and SHA-256 of the unpacked bytes, not of the packed ones, so
    // that unpackOriginal can check what it gets back against the file as it was read.
    return logs::KeptOriginal{fileName, bytes.size(), common::sha256Hex(bytes), qCompress(bytes, kPackLevel)};
}

QByteArray unpackOriginal(const logs::KeptOriginal &kept)
{
    // A packed stream that qUncompress cannot read gives an empty array, which the size and
    // checksum comparison below then refuses for any original that had bytes.
    const QByteArray bytes = qUncompress(kept.packed);
    if (bytes.size() != kept.size || common::sha256Hex(bytes) != kept.sha256)
        throw common::Error(QStringLiteral("Die gespeicherte Originaldatei „%1“ ist beschädigt: sie stimmt nicht mit ihrer Prüfsumme überein.")
                        .arg(kept.fileName));
    return bytes;
}

logs::KeptOriginal exportOriginal(const db::Connection &con, const QString &siteId, const QString &target)
{
    const auto refused = [&](const QString &reason) {
        return common::Error(QStringLiteral("%1 wird nicht geschrieben. %2").arg(QDir::toNativeSeparators(target), reason));
    };
    // The target is judged before the database is read, so a refused target costs no lookup and no
    // unpacking.
    const QString refusal = common::outputTargetRefusal(target);
    if (!refusal.isEmpty())
        throw refused(refusal);
    std::optional<logs::KeptOriginal> kept = logs::storedOriginal(con, siteId);
    if (!kept)
        throw common::Error(QStringLiteral("Aufzeichnung %1: %2.").arg(siteId, logs::originalNotKept));
    // Unpacking and checking come before the target is opened, so a damaged original throws before
    // anything is written.
    const QByteArray bytes = unpackOriginal(*kept);
    platform::ReplacementFile file(target);
    QString reason;
    // Open, write and commit run in this order and stop at the first failure, whose cause is left
    // in reason.
    if (!file.open(reason) || !file.write(bytes.constData(), bytes.size(), reason) || !file.commit(reason))
        throw refused(reason);
    // The returned description keeps name, size and checksum but drops the packed bytes, which the
    // caller has no use for once they are written.
    kept->packed.clear();
    return *kept;
}

} // namespace core::import
