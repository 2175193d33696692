// Registers a Tahoma for the forms outside Windows.
#include "platform/ui_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

void registerFormFonts()
{
#ifndef Q_OS_WIN
    static const QStringList files{QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                   QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
    for (const QString &file : files) {
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
#endif
}

} // namespace platform
