// Download of the update package and the hand-over to it.
#include "core/update/package_handover.h"

#include "core/common/error.h"
#include "core/common/program_folder_files.h"
#include "core/update/url_file_name.h"
#include "platform/program_folder.h"
#include "platform/replacement_file.h"
#include "platform/shell_start.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace core::update {

namespace {

// The update package knows these parameters; the program only passes them.
const QString packageParameters = QStringLiteral(" -gm1 -y");

QString oldName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".old");
}

// The name as Windows resolves it: trailing dots and blanks do not count.
QString comparable(const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && (name.at(end - 1) == u'.' || name.at(end - 1) == u' '))
        --end;
    return name.left(end).toCaseFolded();
}

// "NAME~1.EXT": Windows may give any long name such a short alias.
bool looksLikeShortAlias(const QString &name)
{
    const qsizetype tilde = name.indexOf(u'~');
    return tilde >= 0 && tilde + 1 < name.size() && name.at(tilde + 1).isDigit();
}

} // namespace

ProgramFiles ProgramFiles::running()
{
    const QString folder = platform::programFolder();
    return ProgramFiles{folder, folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()};
}

QString ProgramFiles::oldFile() const
{
    return folder + oldName(QFileInfo(programFile).fileName());
}

bool ProgramFiles::owns(const QString &fileName) const
{
    if (looksLikeShortAlias(fileName))
        return true;
    const QString database = databaseFileName();
    QStringList own{database, database + QStringLiteral("-journal"), database + QStringLiteral("-wal"),
                    database + QStringLiteral("-shm"), oldName(database)};
    QStringList programs = programNames();
    programs.append(QFileInfo(programFile).fileName());
    for (const QString &program : programs)
        own << program << program + QStringLiteral(".exe") << oldName(program);
    const QString name = comparable(fileName);
    return std::any_of(own.cbegin(), own.cend(), [&](const QString &file) { return comparable(file) == name; });
}

Download downloadAndStart(HttpClient &client, const QString &packageAddress, const ProgramFiles &files,
                          std::chrono::milliseconds idleTimeout)
{
    const QString fileName = ExtractUrlFileName(packageAddress);
    if (!isSafePackageFileName(fileName) || files.owns(fileName))
        return Download::NotDelivered;

    const QString package = files.folder + fileName;
    platform::ReplacementFile file(package);
    QString reason;
    if (!file.open(reason))
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(package, reason));
    qint64 received = 0;
    const int status = client.download(packageAddress, HttpTimeouts{{}, idleTimeout}, [&](QByteArrayView piece) {
        QString why;
        if (!file.write(piece.data(), piece.size(), why))
            throw Error(QStringLiteral("Cannot write file \"%1\". %2").arg(package, why));
        received += piece.size();
    });
    if (received == 0 || status != 200)
        return Download::NotDelivered;
    if (!file.commit(reason))
        throw Error(QStringLiteral("Cannot write file \"%1\". %2").arg(package, reason));

    // A failed delete or move does not stop the update: the package replaces the program anyway.
    const QString oldFile = files.oldFile();
    if (QFile::exists(oldFile))
        QFile::remove(oldFile);
    const bool moved = QFile::rename(files.programFile, oldFile);

    QString startError;
    if (!platform::shellStart(package, packageParameters, startError)) {
        if (moved)
            QFile::rename(oldFile, files.programFile);
        QFile::remove(package);
        throw Error(startError);
    }
    return Download::Started;
}

} // namespace core::update
