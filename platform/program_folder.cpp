// The program folder, taken from the running executable's own path.
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QChar pathSeparator()
{
    return QDir::separator();
}

QString programFolder()
{
    QString folder = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!folder.endsWith(pathSeparator()))
        folder += pathSeparator();
    return folder;
}

} // namespace platform
