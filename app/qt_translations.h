// Qt's own texts (standard buttons, file and folder dialogs) in German, whatever the machine's language.
#pragma once

#include <QStringList>

class QCoreApplication;

namespace app {

// Where Qt's German catalogue is looked for, in this order: the "translations"
// folder beside the program (the Windows package ships it there), then Qt's
// own translations folder (the system's Qt on Linux).
QStringList qtTranslationFolders();

// Loads the first German catalogue found ("qtbase_de.qm", or the combined
// "qt_de.qm" that Windows deployment makes) and installs it in the
// application, which owns it. Without a catalogue Qt's texts stay English;
// returns whether one was installed.
bool installGermanQtTranslations(QCoreApplication &application);

} // namespace app
