// Registers a Tahoma for the forms outside Windows.
#include "platform/ui_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

void registerFormFonts()
{
#ifndef Q_OS_WIN
    // The Wine font package's regular and bold Tahoma files; a file that is not installed is
    // skipped, and "Tahoma" then resolves to whatever font Qt matches for that name.
    static const QStringList files{QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                   QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")};
    for (const QString &file : files) {
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }
#endif
}

QFont formFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
#ifndef Q_OS_WIN
    if (bold) {
        // Worked out once per process: the first candidate with a "Bold" style wins, and if
        // neither has one, bold text stays on Tahoma.
        static const QString boldFamily = [] {
            for (const char *family : {"Liberation Sans", "DejaVu Sans"}) {
                const QString name = QString::fromLatin1(family);
                if (QFontDatabase::styles(name).contains(QStringLiteral("Bold")))
                    return name;
            }
            return QStringLiteral("Tahoma");
        }();
        font.setFamily(boldFamily);
    }
#endif
    font.setPixelSize(pixelSize);
    // Set after the family, so the bold weight applies to whichever family was picked; on Windows
    // this alone makes Tahoma bold.
    font.setBold(bold);
    return font;
}

} // namespace platform
