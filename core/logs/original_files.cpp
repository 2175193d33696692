// The LogOriginal statements; the packed content goes as base64 text, which both engines store alike.
#include "core/logs/original_files.h"

#include "core/common/error.h"
#include "core/db/connection.h"
#include "core/schema/schema.h"

namespace core::logs {

namespace {

// Reads only the first row for siteId. Without content the packed_content column is not selected
// at all, and packed stays empty.
std::optional<KeptOriginal> readOriginal(const db::Connection &con, const QString &siteId, bool withContent)
{
    db::Statement read(con, withContent
                            ? QStringLiteral("SELECT file_name, file_size, sha256, packed_content FROM LogOriginal WHERE site_id = ?1")
                            : QStringLiteral("SELECT file_name, file_size, sha256 FROM LogOriginal WHERE site_id = ?1"));
    read.bind(1, siteId);
    if (!read.step())
        return std::nullopt;
    KeptOriginal kept{read.text(0), read.integer(1), read.text(2), {}};
    if (withContent) {
        // The column's text is decoded strictly: any invalid base64 character throws instead of
        // yielding partial bytes.
        const QByteArrayView text = read.utf8(3);
        const auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), text.size()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw common::Error(QStringLiteral("Die gespeicherte Originaldatei der Aufzeichnung %1 ist beschädigt.").arg(siteId));
        kept.packed = *decoded;
    }
    return kept;
}

} // namespace

void storeOriginal(const db::Connection &con, const QString &siteId, const KeptOriginal &original)
{
    // Values are bound by position, so they must follow the column order of the statement from
    // schema::logOriginal.
    db::Statement insert(con, schema::logOriginal());
    insert.bind(1, siteId);
    insert.bind(2, original.fileName);
    insert.bind(3, original.size);
    insert.bind(4, original.sha256);
    // Base64 output is ASCII, so the Latin-1 conversion keeps every byte.
    insert.bind(5, QString::fromLatin1(original.packed.toBase64()));
    insert.execute();
}

std::optional<KeptOriginal> originalDescription(const db::Connection &con, const QString &siteId)
{
    return readOriginal(con, siteId, false);
}

std::optional<KeptOriginal> storedOriginal(const db::Connection &con, const QString &siteId)
{
    return readOriginal(con, siteId, true);
}

} // namespace core::logs
