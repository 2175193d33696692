// The one rule that every writer of the program asks before it touches its target.
#include "core/common/output_target.h"

#include "platform/file_kind.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>
#include <algorithm>

namespace core::common {

namespace {

struct OpenDatabases {
    QMutex mutex;
    QStringList paths;   // one entry per open connection
};

OpenDatabases &openDatabases()
{
    static OpenDatabases databases;
    return databases;
}

QStringList openDatabasePaths()
{
    OpenDatabases &databases = openDatabases();
    const QMutexLocker lock(&databases.mutex);
    return databases.paths;
}

// A file beside the database that SQLite writes into while it works on it.
bool isJournalOf(const QFileInfo &target, const QString &database)
{
    const QFileInfo file(database);
    if (!platform::sameFile(target.absolutePath(), file.absolutePath()))
        return false;
    const QString name = file.fileName();
    const QString suffixes[] = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return std::any_of(std::cbegin(suffixes), std::cend(suffixes),
                       [&](const QString &suffix) { return sameFileName(target.fileName(), name + suffix); });
}

// Where a write to target lands: the links followed one by one, a dangling
// one too (canonicalFilePath() is empty for it, yet a writer creates the file
// it points at). A loop of links ends after as many steps as systems allow.
QString landingPath(const QString &target)
{
    QFileInfo info(target);
    for (int step = 0; step < 40 && info.isSymLink(); ++step)
        info = QFileInfo(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool inFolder(const QFileInfo &target, const QString &folder)
{
    return !folder.isEmpty() && platform::sameFile(target.absolutePath(), folder);
}

} // namespace

void noteOpenDatabase(const QString &path)
{
    OpenDatabases &databases = openDatabases();
    const QMutexLocker lock(&databases.mutex);
    databases.paths.append(path);
}

void noteClosedDatabase(const QString &path)
{
    OpenDatabases &databases = openDatabases();
    const QMutexLocker lock(&databases.mutex);
    databases.paths.removeOne(path);
}

QString outputTargetRefusal(const QString &target, const ProgramFiles &program)
{
    switch (platform::fileKind(target)) {
    case platform::FileKind::Folder:
        return QStringLiteral("Das Ziel ist ein Ordner.");
    case platform::FileKind::Device:
        return QStringLiteral("Das Ziel ist ein Gerät oder eine Pipe, keine Datei.");
    case platform::FileKind::Missing:
    case platform::FileKind::Regular:
        break;
    }
    const QFileInfo info(target);
    // A link is judged by the file it leads to, its own name by the folder it stands in.
    const QFileInfo resolved(info.isSymLink() ? landingPath(target) : target);
    for (const QString &database : openDatabasePaths()) {
        if (platform::sameFile(target, database))
            return QStringLiteral("Das ist die geöffnete Datenbank.");
        if (isJournalOf(info, database) || (resolved.fileName() != info.fileName() && isJournalOf(resolved, database)))
            return QStringLiteral("Die Datei gehört zur geöffneten Datenbank.");
    }
    for (const QFileInfo &name : {info, resolved}) {
        if (inFolder(name, program.folder) && program.owns(name.fileName()))
            return QStringLiteral("Die Datei gehört zum Programm selbst.");
    }
    return {};
}

} // namespace core::common
