// Download of the update package and the hand-over to it.
#include "core/update/package_handover.h"

#include "core/common/error.h"
#include "core/common/output_target.h"
#include "core/update/url_file_name.h"
#include "platform/replacement_file.h"
#include "platform/shell_start.h"

#include <QFile>

namespace core::update {

namespace {

// The update package knows these parameters; the program only passes them.
const QString packageParameters = QStringLiteral(" -gm1 -y");

} // namespace

// Every refusal before the request throws before any file is created. The package is committed
// only after a status of 200 with at least one byte, and the program file is moved only after
// that.
Download downloadAndStart(HttpClient &client, const QString &packageAddress, const common::ProgramFiles &files,
                          std::chrono::milliseconds idleTimeout)
{
    const QString fileName = ExtractUrlFileName(packageAddress);
    if (!isSafePackageFileName(fileName))
        throw common::Error(QStringLiteral("Die Adresse des Update-Pakets „%1“ nennt keine Datei, die im Programmordner gespeichert werden kann.")
                        .arg(packageAddress));
    const QString package = files.folder + fileName;
    const QString refusal = common::outputTargetRefusal(package, files);
    if (!refusal.isEmpty())
        throw common::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(package, refusal));
    platform::ReplacementFile file(package);
    QString reason;
    if (!file.open(reason))
        throw common::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(package, reason));
    qint64 received = 0;
    // The total time-out is left at zero, so only the idle time-out limits the download. Each
    // piece is written as it arrives and counted into received.
    const int status = client.download(packageAddress, HttpTimeouts{{}, idleTimeout}, [&](QByteArrayView piece) {
        QString why;
        // A write failure thrown here is caught by the transfer's taker loop, which aborts the
        // download and rethrows the text once the loop is left.
        if (!file.write(piece.data(), piece.size(), why))
            throw common::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(package, why));
        received += piece.size();
    });
    // An empty body with a status of 200, or any byte count with another status, ends here before
    // commit and before anything is moved.
    if (received == 0 || status != 200)
        return Download::NotDelivered;
    if (!file.commit(reason))
        throw common::Error(QStringLiteral("Cannot write file \"%1\". %2").arg(package, reason));

    // A failed delete or move does not stop the update: the package replaces the program anyway.
    const QString oldFile = files.oldFile();
    if (QFile::exists(oldFile))
        QFile::remove(oldFile);
    // moved records whether the rename worked, so that on a start failure the program file is
    // moved back only if it actually left its place.
    const bool moved = QFile::rename(files.programFile, oldFile);

    QString startError;
    // If the package cannot be started, the program file is moved back when it was moved, the
    // committed package is deleted, and the start error is rethrown.
    if (!platform::shellStart(package, packageParameters, startError)) {
        if (moved)
            QFile::rename(oldFile, files.programFile);
        QFile::remove(package);
        throw common::Error(startError);
    }
    return Download::Started;
}

} // namespace core::update
