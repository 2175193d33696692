// The volume root: the drive letter on Windows, the mount point from the mount table elsewhere.
#include "platform/volume_root.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

QString volumeRoot(const QString &folder)
{
#ifdef Q_OS_WIN
    return folder.left(1) + QStringLiteral(":\\");
#else
    const QStorageInfo volume(folder);
    QString root = volume.isValid() ? volume.rootPath() : folder;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
#endif
}

} // namespace platform
