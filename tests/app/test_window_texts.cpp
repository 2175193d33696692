// What the user reads on the windows: Qt's own texts in German, titles exactly the captions, the tool bar's hints.
#include "app/application.h"
#include "app/main_window.h"
#include "app/qt_translations.h"
#include "core/data/data_module.h"
#include "import/log_import_dialog.h"
#include "platform/program_folder.h"
#include "programs/program_file_prompt.h"
#include "platform/ui_fonts.h"
#include "protocol/create_report_dialog.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_main.h"
#include "tests/support/test_support.h"
#include "update/update_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QProxyStyle>
#include <QStyle>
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

// The captions of the window's buttons that are narrower than their text
// needs under the current style and font, as "caption: width < needed".
QStringList cutCaptions(QWidget *window)
{
    QStringList cut;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const int needed = button->sizeHint().width();
        if (button->width() < needed)
            cut << QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width()).arg(needed);
    }
    return cut;
}

// A style that pads its push buttons more than Fusion or Windows do, as the
// Windows build's own style may: a caption must show whole under any padding.
class WidePaddingStyle : public QProxyStyle {
public:
    WidePaddingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        return metric == PM_ButtonMargin ? 24 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

struct SeenDialog {
    QString title;
    QStringList buttons;
};

// Runs `open`, which shows a modal dialog, notes the dialog's title and
// buttons and closes it with Esc.
SeenDialog seeModal(const std::function<void()> &open)
{
    SeenDialog seen;
    testsupport::whenModal<QWidget>([&seen](QWidget *modal) {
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
    void cleanup() { testsupport::endModalWatchers(); }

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
        core::data::TDM dm;
        TForm1 form;
        form.setDataModule(&dm);
        form.setDatabasePath(path);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList buttons;
        testsupport::whenModal<QMessageBox>([&buttons](QMessageBox *box) {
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
        const SeenDialog drivePicker = seeModal([] { programs::askProgramFile(nullptr, programs::ProgramFileUse::Export); });
        QCOMPARE(drivePicker.title, QStringLiteral("Select USB drive"));
        QVERIFY2(drivePicker.buttons.contains(QStringLiteral("Abbrechen")), qPrintable(drivePicker.buttons.join(u'|')));

        const QString path = testsupport::makeDatabase(m_dir, QStringLiteral("editor.db"));
        core::data::TDM dm;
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

    void everyCaptionShowsWhole_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("window");   // the main window's action that opens it; 0: the main window, 103/104: the update dialog
        // Fusion is the style elsewhere; the Windows style pads buttons as the Windows build's does.
        for (const char *style : {"Fusion", "Windows", "WidePadding"}) {
            QTest::addRow("%s: main window", style) << style << 0;
            QTest::addRow("%s: import", style) << style << 1;
            QTest::addRow("%s: details", style) << style << 2;
            QTest::addRow("%s: protocol editor", style) << style << 3;
            QTest::addRow("%s: programs", style) << style << 4;
            QTest::addRow("%s: settings", style) << style << 5;
            QTest::addRow("%s: about", style) << style << 7;
            QTest::addRow("%s: update, German", style) << style << 103;
            QTest::addRow("%s: update, Croatian", style) << style << 104;
        }
    }

    // Every caption shows whole: no button is narrower than its text needs in the forms' font under the style.
    void everyCaptionShowsWhole()
    {
        QFETCH(QString, style);
        QFETCH(int, window);
        const QString previousName = QApplication::style()->name();
        if (style == QLatin1String("WidePadding")) {
            QApplication::setStyle(new WidePaddingStyle);
            QCOMPARE(QApplication::style()->pixelMetric(QStyle::PM_ButtonMargin), 24);
        } else {
            QApplication::setStyle(style);
            QVERIFY(QApplication::style()->name().compare(style, Qt::CaseInsensitive) == 0);
        }
        const auto restore = qScopeGuard([&] { QApplication::setStyle(previousName); });
        QCOMPARE(QFontInfo(platform::formFont(13)).family(), QStringLiteral("Tahoma"));

        core::data::TDM dm;
        TForm1 form;
        form.setDataModule(&dm);
        form.setDatabasePath(testsupport::makeDatabase(m_dir, QStringLiteral("captions-%1-%2.db").arg(style).arg(window)));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList cut;
        if (window == 0) {
            cut = cutCaptions(&form);
        } else if (window > 100) {
            TFrm_nadogradnje update;
            update.lng = char16_t(window);
            update.show();
            QVERIFY(QTest::qWaitForWindowExposed(&update));
            cut = cutCaptions(&update);
        } else {
            QAction *actions[] = {nullptr, form.Action1, form.Action2, form.Action3, form.Action4,
                                  form.Action5, form.Action6, form.Action7};
            bool seen = false;
            testsupport::whenModal<QWidget>([&](QWidget *modal) {
                seen = true;
                cut = cutCaptions(modal);
                modal->close();
            });
            actions[window]->trigger();
            QVERIFY(seen);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void toolBarHintsAreTheActionsHints()
    {
        core::data::TDM dm;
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
                                     "Geräte mit ihren Einsätzen anzeigen", "Einstallung", "Über Software", "Programm schließen"}));
        // A change of an action keeps the button's own caption and hint.
        form.Action7->setEnabled(false);
        form.Action7->setEnabled(true);
        auto *info = qobject_cast<QToolButton *>(form.ActionToolBar1->widgetForAction(form.ActionToolBar1->actions().at(10)));
        QCOMPARE(info->text(), QStringLiteral("I&nfo"));
        QCOMPARE(info->toolTip(), QStringLiteral("Über Software"));
    }
};

int main(int argc, char **argv)
{
    int result = 0;
    {
        app::Application application(argc, argv);
        TestWindowTexts test;
        result = QTest::qExec(&test, argc, argv);
    }
    platform::endProcess(result);
}
#include "test_window_texts.moc"
