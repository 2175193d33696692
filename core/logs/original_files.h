// The device files kept with their logs (LogOriginal): stored, described, read back and copied by statements.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::logs {

// A device file as kept: packed is its content compressed with zlib (qCompress).
struct KeptOriginal {
    QString fileName;     // without folder
    qint64 size = 0;      // of the file as it was read
    QString sha256;       // of the file as it was read, 64 lower-case hex digits
    QByteArray packed;    // empty in a description
};

// What the user reads for a log whose original was not kept (imported before originals were kept).
inline const QString originalNotKept = QStringLiteral("Originaldatei nicht gespeichert");

// Stores the original of the log siteId; inside the import's transaction.
void storeOriginal(const db::Connection &con, const QString &siteId, const KeptOriginal &original);

// Name, size and SHA-256 of the log's original, without its content; none
// when the log has no original kept (imported before originals were kept).
std::optional<KeptOriginal> originalDescription(const db::Connection &con, const QString &siteId);

// The whole original with its packed content; none as above.
std::optional<KeptOriginal> storedOriginal(const db::Connection &con, const QString &siteId);

} // namespace core::logs
