// What the user reads on the windows: Qt's own texts in German, titles exactly the captions, the tool bar's hints.
#include "app/application.h"
#include "app/main_window.h"
#include "app/qt_translations.h"
#include "core/data/data_module.h"
#include "import/log_import_dialog.h"
#include "platform/program_folder.h"
#include "programs/program_file_prompt.h"
#include "protocol/create_report_dialog.h"
#include "tests/common/test_support.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The buttons of the modal dialog on screen, without their "&" marks.
QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->isVisible() && !button->text().isEmpty() && qobject_cast<QPushButton *>(button))
            texts << button->text().remove(QLatin1Char('&'));
    }
    return texts;
}

struct SeenDialog {
    QString title;
    QStringList buttons;
};

// Runs `open`, which shows a modal dialog, notes the dialog's title and
// buttons and closes it with Esc.
SeenDialog seeModal(const std::function<void()> &open)
{
    SeenDialog seen;
    QTimer::singleShot(50, [&seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen = {modal->windowTitle(), buttonTexts(modal)};
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    open();
    return seen;
}

} // namespace

class TestWindowTexts : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { testsupport::useGermanSettings(); }

    void germanCatalogueIsLookedForBesideTheProgramFirst()
    {
        const QStringList folders = app::qtTranslationFolders();
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders.at(0), QDir::cleanPath(platform::programFolder() + QStringLiteral("translations")));
        QCOMPARE(folders.at(1), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    void deleteConfirmationAnswersJaOrNein()
    {
        const QString path = testsupport::makeDatabase(m_dir);
        core::TDM dm;
        TForm1 form;
        form.setDataModule(&dm);
        form.setDatabasePath(path);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList buttons;
        QTimer::singleShot(50, [&buttons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            buttons = buttonTexts(box);
            box->button(QMessageBox::No)->click();
        });
        form.Action8->trigger();
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Ja", "Nein"}));
    }

    void fileDialogsSpeakGerman()
    {
        // The import's folder picker has no title of its own: Qt's, in German.
        const SeenDialog importPicker = seeModal([] { systemFolderPicker(nullptr); });
        QCOMPARE(importPicker.title, QStringLiteral("Verzeichnis suchen"));
        QVERIFY2(importPicker.buttons.contains(QStringLiteral("Auswählen"))
                     && importPicker.buttons.contains(QStringLiteral("Abbrechen")),
                 qPrintable(importPicker.buttons.join(u'|')));

        // The export's folder browser carries the program's prompt; its buttons are Qt's.
        const SeenDialog drivePicker = seeModal([] { programs::askProgramFile(nullptr); });
        QCOMPARE(drivePicker.title, QStringLiteral("Select USB drive"));
        QVERIFY2(drivePicker.buttons.contains(QStringLiteral("Abbrechen")), qPrintable(drivePicker.buttons.join(u'|')));

        const QString path = testsupport::makeDatabase(m_dir, QStringLiteral("editor.db"));
        core::TDM dm;
        dm.openDatabase(path);
        Tfrm_createreport editor(dm);
        const SeenDialog save = seeModal([&] { editor.askFileName(nullptr, m_dir.path(), QStringLiteral("Report - .pdf")); });
        QCOMPARE(save.title, QStringLiteral("Speichern unter"));
        QVERIFY2(save.buttons.contains(QStringLiteral("Speichern")) && save.buttons.contains(QStringLiteral("Abbrechen")),
                 qPrintable(save.buttons.join(u'|')));
    }

    void windowTitlesAreTheCaptionsAlone()
    {
        // A display name would be appended to every title (" — Aufzeichnung
        // Heizung"); without one the display name follows the application's name.
        const QString name = QCoreApplication::applicationName();
        QCOMPARE(name, QStringLiteral("Aufzeichnung Heizung"));
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        const QString followed = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(followed, QStringLiteral("probe"));
    }

    void toolBarHintsAreTheActionsHints()
    {
        core::TDM dm;
        TForm1 form;
        form.setDataModule(&dm);
        form.setDatabasePath(testsupport::makeDatabase(m_dir, QStringLiteral("hints.db")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList hints;
        for (QAction *action : form.ActionToolBar1->actions()) {
            auto *button = qobject_cast<QToolButton *>(form.ActionToolBar1->widgetForAction(action));
            if (!button)
                continue;
            // What resting the pointer on the button shows (nothing for an empty tool tip).
            hints << button->toolTip();
        }
        QCOMPARE(hints, QStringList({"Aufzeichnungen importieren", "Details zur ausgewählten Aufzeichnung anzeigen",
                                     "PDF-Protokoll aus gewählter Aufzeichnung speichern", "", "Aufheizprogramme verwalten",
                                     "Einstallung", "Über Software", "Programm schließen"}));
        // A change of an action keeps the button's own caption and hint.
        form.Action7->setEnabled(false);
        form.Action7->setEnabled(true);
        auto *info = qobject_cast<QToolButton *>(form.ActionToolBar1->widgetForAction(form.ActionToolBar1->actions().at(9)));
        QCOMPARE(info->text(), QStringLiteral("I&nfo"));
        QCOMPARE(info->toolTip(), QStringLiteral("Über Software"));
    }
};

int main(int argc, char **argv)
{
    app::Application application(argc, argv);
    TestWindowTexts test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_window_texts.moc"
