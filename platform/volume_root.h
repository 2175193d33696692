// The root folder of the drive (volume) that holds a folder: where the device program file goes.
#pragma once

#include <QString>

namespace platform {

// Ends in the platform's separator.
// Windows: the folder's first character taken as the drive letter, then ":\";
// the rest of the path does not count, so a path without a drive letter (a
// network path) gives a name that no write accepts.
// Elsewhere: the mount point of the mounted volume that holds the folder (a USB
// drive mounted at /media/user/STICK gives that folder, whatever subfolder was
// picked); a folder on no mounted volume gives the folder itself.
QString volumeRoot(const QString &folder);

} // namespace platform
