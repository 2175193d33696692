// The Documents folder through the shell on Windows and through QStandardPaths elsewhere.
#include "platform/documents_folder.h"

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#else
#include <QStandardPaths>
#endif

namespace platform {

QString documentsFolder()
{
#ifdef Q_OS_WIN
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return {};
    return QString::fromWCharArray(path);
#else
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#endif
}

} // namespace platform
