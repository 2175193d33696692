// Finding and installing Qt's German catalogue.
#include "app/qt_translations.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

QStringList qtTranslationFolders()
{
    return {QDir::cleanPath(platform::programFolder() + QStringLiteral("translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

bool installGermanQtTranslations(QCoreApplication &application)
{
    // One translator serves every attempt; its parent, the application, keeps it alive while it is
    // installed.
    auto *translator = new QTranslator(&application);
    for (const QString &folder : qtTranslationFolders()) {
        for (const QString &catalogue : {QStringLiteral("qtbase_de"), QStringLiteral("qt_de")}) {
            // The && installs only after a load succeeded; both names are tried in the program's
            // folder before Qt's folder.
            if (translator->load(catalogue, folder) && QCoreApplication::installTranslator(translator))
                return true;
        }
    }
    // Nothing was installed, so the unused translator is freed now rather than kept by its parent.
    delete translator;
    return false;
}

} // namespace app
