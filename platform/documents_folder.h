// The user's Documents folder, where the save dialog of the PDF protocol opens.
#pragma once

#include <QString>

namespace platform {

// The folder's current path, or empty text when it cannot be determined.
// Windows: SHGetFolderPathW with CSIDL_PERSONAL and the current (not the
// default) path. Elsewhere: the documents location of QStandardPaths, the
// nearest equivalent.
QString documentsFolder();

} // namespace platform
