// The program's module version: four 16-bit numbers major, minor, release, build.
#pragma once

#include <QString>

namespace platform {

struct ModuleVersion {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 release = 0;
    quint16 build = 0;

    // "%d.%d.%d.%d" in the order major, minor, release, build.
    QString toString() const;
};

// On Windows the fixed file information of the executable's version resource
// (all zero when it has none); elsewhere the version compiled in from the build.
ModuleVersion moduleVersion();

} // namespace platform
