// Every window as the user opens it, looked over for captions and labels that their controls cut; with TARV_PICTURES set to a folder each is saved there as a PNG.
#include "app/application.h"
#include "app/log_search_bar.h"
#include "app/main_window.h"
#include "core/data/data_module.h"
#include "core/programs/program_values.h"
#include "platform/ui_fonts.h"
#include "programs/device_programs_dialog.h"
#include "programs/programs_dialog.h"
#include "programs/programs_overview.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/modal_watcher.h"
#include "tests/support/test_main.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The texts of the window that their labels and buttons do not show whole,
// as "name „text“: size < needed".
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const auto note = [&cut](const QWidget *widget, const QString &text, const QSize &size, const QSize &needed) {
        cut << QStringLiteral("%1 „%2“: %3x%4 < %5x%6")
                   .arg(widget->objectName(), text)
                   .arg(size.width()).arg(size.height()).arg(needed.width()).arg(needed.height());
    };
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (label->height() < needed)
                note(label, label->text(), label->size(), QSize(label->width(), needed));
        } else {
            const QSize needed = label->sizeHint();
            if (label->width() < needed.width() || label->height() < label->fontMetrics().height())
                note(label, label->text(), label->size(), needed);
        }
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QSize needed = button->sizeHint();
        if (button->width() < needed.width())
            note(button, button->text(), button->size(), needed);
    }
    return cut;
}

} // namespace

class TestDialogPictures : public testsupport::GuiTestBase {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<core::data::TDM> m_dm;
    std::unique_ptr<TForm1> m_form;
    QStringList m_cut;

    // Looks the window over and, when asked, keeps its picture.
    void look(QWidget *window, const QString &name)
    {
        QCoreApplication::processEvents();
        for (const QString &text : cutTexts(window))
            m_cut << name + QStringLiteral(": ") + text;
        const QString folder = qEnvironmentVariable("TARV_PICTURES");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Opens a dialog through the step, looks at it and closes it.
    void lookAtModal(const QString &name, const std::function<void()> &open)
    {
        bool seen = false;
        testsupport::whenModal<QWidget>([&](QWidget *modal) {
            seen = true;
            look(modal, name);
            modal->close();
        });
        open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(seen, qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        testsupport::useGermanSettings();
        platform::registerFormFonts();
        m_path = testsupport::LogDatabaseBuilder(m_dir)
                     .log("n1", "Neubau Schulstraße", 0, {{"start_date", QDate(2024, 3, 5)}, {"boiler_serial", "TV-1"}})
                     .log("p1", "Wohnanlage Am Mühlbach", 1, {{"boiler_serial", "TV-2"}})
                     .log("p2", "Turnhalle Schulzentrum", 1, {{"start_date", QDate(2025, 1, 8)}, {"boiler_serial", "TV-1"}})
                     .lines("n1", {"20|18|Start", "25|22", "30|28", "35|33|Ende"})
                     .program("q1", "Zementestrich Standard", 9, "20,25,30,35,40,45,40,30,20", 1, 25)
                     .program("q2", "Anhydrit mit auffälligen Werten", 999, "20,95", 0, 95)
                     .path();
        m_form = std::make_unique<TForm1>();
        m_dm = std::make_unique<core::data::TDM>();
        m_form->setDataModule(m_dm.get());
        m_form->setDatabasePath(m_path);
        m_form->resize(1200, 700);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void everyWindowShowsItsTextsWhole()
    {
        look(m_form.get(), QStringLiteral("hauptfenster"));
        const QList<std::pair<QString, QAction *>> actions{
            {QStringLiteral("import"), m_form->Action1},   {QStringLiteral("aufzeichnung"), m_form->Action2},
            {QStringLiteral("protokoll"), m_form->Action3}, {QStringLiteral("programme"), m_form->Action4},
            {QStringLiteral("einstellungen"), m_form->Action5}, {QStringLiteral("ueber"), m_form->Action7},
            {QStringLiteral("geraete"), m_form->Action9}};
        for (const auto &[name, action] : actions)
            lookAtModal(name, [action = action] { action->trigger(); });

        // The search at work: the list narrowed to what the typed text finds.
        m_form->searchBar->searchEdit->setFocus();
        QTest::keyClicks(m_form->searchBar->searchEdit, QStringLiteral("schul"));
        look(m_form.get(), QStringLiteral("suche"));
        QTest::keyClick(m_form->searchBar->searchEdit, Qt::Key_Escape);

        // The program editor on the program with three findings, and its two own windows.
        m_dm->dbPrograms.moveTo(1);
        lookAtModal(QStringLiteral("programme-befunde"), [this] { m_form->Action4->trigger(); });
        const QList<core::programs::ProgramValues> programs{core::programs::programAt(m_dm->dbPrograms, 0), core::programs::programAt(m_dm->dbPrograms, 1)};
        lookAtModal(QStringLiteral("programme-uebersicht"), [&] {
            programs::ProgramsOverview overview(programs, {true, false}, 1, m_form.get());
            overview.exec();
        });
        lookAtModal(QStringLiteral("programme-vom-geraet"), [&] {
            programs::DevicePrograms device(programs, programs.mid(0, 1), m_form.get());
            device.exec();
        });
        QVERIFY2(m_cut.isEmpty(), qPrintable(m_cut.join(QLatin1Char('\n'))));
        QVERIFY(errors().isEmpty());
    }

    void cleanupTestCase()
    {
        m_form.reset();
        m_dm.reset();
    }
};

int main(int argc, char **argv)
{
    int result = 0;
    {
        app::Application application(argc, argv);
        TestDialogPictures test;
        result = QTest::qExec(&test, argc, argv);
    }
    platform::endProcess(result);
}
#include "test_dialog_pictures.moc"
