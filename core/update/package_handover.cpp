// Download of the update package and the hand-over to it.
#include "core/update/package_handover.h"

#include "core/common/error.h"
#include "core/update/url_file_name.h"
#include "platform/program_folder.h"
#include "platform/shell_start.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace core::update {

namespace {

// The update package knows these parameters; the program only passes them.
const QString packageParameters = QStringLiteral(" -gm1 -y");

void writePackage(const QString &path, const QByteArray &bytes)
{
    // Written in place, not through a temporary file: a package named like the
    // running program must fail here rather than replace it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw Error(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

} // namespace

ProgramFiles ProgramFiles::running()
{
    const QString folder = platform::programFolder();
    return ProgramFiles{folder, folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
}

QString ProgramFiles::oldFile() const
{
    const QString name = QFileInfo(programFile).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return folder + (dot > 0 ? name.left(dot) : name) + QStringLiteral(".old");
}

Download downloadAndStart(HttpClient &client, const QString &packageAddress, const ProgramFiles &files,
                          std::chrono::milliseconds idleTimeout)
{
    const QString fileName = ExtractUrlFileName(packageAddress);
    if (!isSafePackageFileName(fileName))
        return Download::NotDelivered;

    const HttpResponse response = client.get(packageAddress, HttpTimeouts{{}, idleTimeout});
    if (response.body.isEmpty() || response.status != 200)
        return Download::NotDelivered;

    const QString package = files.folder + fileName;
    writePackage(package, response.body);

    // A failed delete or move does not stop the update: the package replaces the program anyway.
    const QString oldFile = files.oldFile();
    if (QFile::exists(oldFile))
        QFile::remove(oldFile);
    const bool moved = QFile::rename(files.programFile, oldFile);

    QString startError;
    if (!platform::shellStart(package, packageParameters, startError)) {
        if (moved)
            QFile::rename(oldFile, files.programFile);
        throw Error(startError);
    }
    return Download::Started;
}

} // namespace core::update
