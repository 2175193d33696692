// Start-up: the application object, the long-lived objects and the message loop.
#include "app/application.h"

#include "app/main_window.h"
#include "app/qt_translations.h"
#include "core/data/data_module.h"
#include "platform/regional_settings.h"
#include "platform/ui_fonts.h"
#include "update/update_dialog.h"
#include "widgets/error_handler.h"

TForm1 *Form1 = nullptr;
core::data::TDM *DM = nullptr;

namespace app {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // No display name: Qt would append it to every window title, and each
    // window's title is exactly its own caption.
    setApplicationName(QStringLiteral("Aufzeichnung Heizung"));
    installGermanQtTranslations(*this);
    platform::registerFormFonts();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // The system announces a change of the user's regional settings to every window.
    if (event->type() == QEvent::LocaleChange)
        platform::regionalSettingsChanged();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        widgets::showCurrentException();
        return false;
    }
}

int runProgram(Application &application)
{
    Form1 = new TForm1;
    DM = new core::data::TDM;
    DM->setRegionalSettingsSource(&platform::currentRegionalSettings);
    Form1->setDataModule(DM);
    Frm_nadogradnje = new TFrm_nadogradnje;
    Form1->setUpdateCheck([] {
        if (!Frm_nadogradnje)
            return;
        Frm_nadogradnje->lng = 103;
        Frm_nadogradnje->provjeraverzije(QStringLiteral("tarvenik"), false);
    });
    Form1->showMaximized();
    const int code = application.exec();
    // The data module drops a change still pending on a table object.
    delete Form1;
    Form1 = nullptr;
    delete DM;
    DM = nullptr;
    delete Frm_nadogradnje.data();
    return code;
}

} // namespace app
