// Reads the module version: the version resource on Windows, the compiled-in build version elsewhere.
#include "platform/module_version.h"

#include "module_version_build.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <vector>
#endif

namespace platform {

QString ModuleVersion::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

ModuleVersion moduleVersion()
{
    ModuleVersion v;
#ifdef Q_OS_WIN
    // The build also writes the version into the resource (platform/version.rc.in),
    // so both sources agree; the resource is what the system shows.
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0)
        return v;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0)
        return v;
    std::vector<char> buffer(size);
    if (!GetFileVersionInfoW(path, 0, size, buffer.data()))
        return v;
    VS_FIXEDFILEINFO *info = nullptr;
    UINT len = 0;
    if (VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void **>(&info), &len) && info && len) {
        v.major = HIWORD(info->dwFileVersionMS);
        v.minor = LOWORD(info->dwFileVersionMS);
        v.release = HIWORD(info->dwFileVersionLS);
        v.build = LOWORD(info->dwFileVersionLS);
    }
#else
    v.major = TARV_VERSION_MAJOR;
    v.minor = TARV_VERSION_MINOR;
    v.release = TARV_VERSION_RELEASE;
    v.build = TARV_VERSION_BUILD;
#endif
    return v;
}

} // namespace platform
