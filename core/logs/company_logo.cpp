// The CompanyLogo statements and the logo's bounds; the file goes as base64 text, which both engines store alike.
#include "core/logs/company_logo.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/db/connection.h"
#include "core/db/create_database.h"
#include "core/schema/schema.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace core::logs {

namespace {

// The one row's key: a database has one company.
const QString logoKey = QStringLiteral("company");

} // namespace

QByteArray readLogoFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // Opening and reading report their failures separately: a failed read() does not throw, so
    // file.error() is checked after it.
    if (!file.open(QIODevice::ReadOnly))
        throw common::Error(QStringLiteral("Das Logo „%1“ lässt sich nicht lesen: %2").arg(name, file.errorString()));
    // One byte beyond the bound tells a file that is too large without reading it whole.
    const QByteArray bytes = file.read(maxLogoBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw common::Error(QStringLiteral("Das Logo „%1“ lässt sich nicht lesen: %2").arg(name, file.errorString()));
    // A file of exactly 1048576 bytes is read whole and passes; a larger one yields 1048577 bytes,
    // which checkLogo rejects by size alone.
    checkLogo(bytes, name);
    return bytes;
}

void checkLogo(const QByteArray &bytes, const QString &name)
{
    if (bytes.size() > maxLogoBytes)
        throw common::Error(QStringLiteral("Das Logo „%1“ ist größer als 1 MB; bitte eine kleinere Datei wählen.").arg(name));
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The buffer carries no file name, so the format is judged from the bytes themselves; a PNG
    // saved as ".jpg" still passes.
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        throw common::Error(QStringLiteral("„%1“ ist kein Bild im Format PNG oder JPEG.").arg(name));
    // The size comes from the picture's header without decoding it; an unreadable header gives an
    // invalid size, which is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxLogoPixels || size.height() > maxLogoPixels)
        throw common::Error(QStringLiteral("Das Logo „%1“ ist %2 × %3 Pixel groß; erlaubt sind höchstens %4 × %4 Pixel.")
                        .arg(name).arg(size.width()).arg(size.height()).arg(maxLogoPixels));
    QImage image;
    // Only a full decode finds data cut off or broken after a sound header, so it runs last, after
    // the cheaper checks.
    if (!reader.read(&image))
        throw common::Error(QStringLiteral("Das Logo „%1“ ist beschädigt: %2").arg(name, reader.errorString()));
}

QByteArray storedLogo(const db::Connection &con)
{
    if (!db::hasTable(con, schema::companyLogo()))
        return {};
    db::Statement read(con, QStringLiteral("SELECT logo_content FROM CompanyLogo WHERE logo_id = ?1"));
    read.bind(1, logoKey);
    // No row and a NULL value both mean no logo, as does a missing table.
    if (!read.step() || read.isNull(0))
        return {};
    const QByteArrayView text = read.utf8(0);
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), text.size()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw common::Error(QStringLiteral("Das gespeicherte Firmenlogo ist beschädigt; bitte in „Einstellungen“ neu wählen."));
    return *decoded;
}

void writeLogo(const db::Connection &con, const QByteArray &bytes)
{
    // Deleting first keeps the single "company" row unique; with empty bytes the delete alone
    // removes the logo.
    db::Statement drop(con, QStringLiteral("DELETE FROM CompanyLogo WHERE logo_id = ?1"));
    drop.bind(1, logoKey);
    drop.execute();
    if (bytes.isEmpty())
        return;
    db::Statement insert(con, schema::companyLogo());
    insert.bind(1, logoKey);
    // Base64 output is pure ASCII, so Latin-1 turns it into text unchanged.
    insert.bind(2, QString::fromLatin1(bytes.toBase64()));
    insert.execute();
}

void storeLogo(data::TDM &dm, const QByteArray &bytes)
{
    if (!dm.logoUnavailable().isEmpty())
        throw common::Error(QStringLiteral("Das Firmenlogo lässt sich in dieser Datenbank nicht führen: ") + dm.logoUnavailable());
    // Empty bytes mean removal and skip the check, which would refuse them as no picture.
    if (!bytes.isEmpty())
        checkLogo(bytes, QStringLiteral("Logo"));
    // On failure the rollback also undoes the delete, so the previous logo stays.
    dm.storeInTransaction(QStringLiteral("Das Firmenlogo wurde nicht gespeichert: "), data::TDM::OnFailure::RollBack,
                          [&] { writeLogo(dm.con, bytes); });
}

} // namespace core::logs
