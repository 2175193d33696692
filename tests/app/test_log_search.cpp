// The main window's search field, period and unit driven by keys: the list narrows, Esc empties, the current log stays.
#include "app/log_search_bar.h"
#include "app/main_window.h"
#include "units/units_dialog.h"
#include "tests/support/modal_watcher.h"
#include "core/data/data_module.h"
#include "tests/support/gui_test_base.h"
#include "tests/support/log_database_builder.h"
#include "tests/support/test_support.h"
#include "widgets/db_grid.h"
#include "tests/support/test_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class TestLogSearch : public testsupport::GuiTestBase {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<core::data::TDM> m_dm;
    std::unique_ptr<TForm1> m_form;

    QStringList listedIds() const
    {
        QStringList ids;
        for (int i = 0; i < m_dm->dbHeader.recordCount(); ++i)
            ids << m_dm->dbHeader.valueAt(i, 0).toString();
        return ids;
    }
    QString currentId() const { return m_dm->dbHeader.value(QStringLiteral("site_id")).toString(); }

    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    void setUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = testsupport::LogDatabaseBuilder(*m_dir)
                     .log("a", "Lindenweg 3", 0, {{"boiler_serial", "T-1"}, {"start_date", QDate(2026, 3, 12)}})
                     .log("b", "Schule", 1, {{"boiler_serial", "T-2"}, {"start_date", QDate(2025, 3, 2)}})
                     .log("c", "Lindenweg 9", 1, {{"boiler_serial", "T-2"}, {"start_date", QDate(2026, 5, 1)}})
                     .path();
        m_form = std::make_unique<TForm1>();
        m_dm = std::make_unique<core::data::TDM>();
        m_form->setDataModule(m_dm.get());
        m_form->setDatabasePath(m_path);
        m_form->resize(1200, 700);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void tearDown() override
    {
        m_form.reset();
        m_dm.reset();
    }

private slots:
    void typingNarrowsTheListAndKeepsTheCurrentLog()
    {
        m_dm->dbHeader.moveTo(2);
        QCOMPARE(currentId(), QStringLiteral("c"));
        type(m_form->searchBar->searchEdit, QStringLiteral("linden"));
        QCOMPARE(listedIds(), (QStringList{"a", "c"}));
        QCOMPARE(currentId(), QStringLiteral("c"));
        QCOMPARE(m_form->DBGrid1->currentIndex().row(), 1);
        type(m_form->searchBar->searchEdit, QStringLiteral("weg 3"));
        QCOMPARE(listedIds(), (QStringList{"a"}));
        QCOMPARE(currentId(), QStringLiteral("a"));
        QTest::keyClick(m_form->searchBar->searchEdit, Qt::Key_Escape);
        QCOMPARE(m_form->searchBar->searchEdit->text(), QString());
        QCOMPARE(listedIds(), (QStringList{"a", "b", "c"}));
        QCOMPARE(currentId(), QStringLiteral("a"));
        QVERIFY(errors().isEmpty());
    }

    void aGermanDateFindsTheRunsOfThatDayMonthOrYear()
    {
        type(m_form->searchBar->searchEdit, QStringLiteral("03.2026"));
        QCOMPARE(listedIds(), (QStringList{"a"}));
        QTest::keyClick(m_form->searchBar->searchEdit, Qt::Key_Escape);
        type(m_form->searchBar->searchEdit, QStringLiteral("2026"));
        QCOMPARE(listedIds(), (QStringList{"a", "c"}));
    }

    void theSearchNarrowsTheTabShown()
    {
        QTabBar *bar = m_form->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(listedIds(), (QStringList{"b", "c"}));
        type(m_form->searchBar->searchEdit, QStringLiteral("linden"));
        QCOMPARE(listedIds(), (QStringList{"c"}));
        // A new tab shows its first matching row, the search still applied.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(listedIds(), (QStringList{"a"}));
        QCOMPARE(currentId(), QStringLiteral("a"));
    }

    void periodAndUnitNarrowFurther()
    {
        type(m_form->searchBar->serialEdit, QStringLiteral("T-2"));
        QCOMPARE(listedIds(), (QStringList{"b", "c"}));
        // A date half typed narrows nothing yet; a whole one does.
        type(m_form->searchBar->fromEdit, QStringLiteral("01.0"));
        QCOMPARE(listedIds(), (QStringList{"b", "c"}));
        type(m_form->searchBar->fromEdit, QStringLiteral("1.2026"));
        QCOMPARE(listedIds(), (QStringList{"c"}));
        type(m_form->searchBar->toEdit, QStringLiteral("04.2026"));
        QCOMPARE(listedIds(), QStringList{});
        QTest::keyClick(m_form->searchBar->toEdit, Qt::Key_Escape);
        QCOMPARE(listedIds(), (QStringList{"c"}));
        QVERIFY(errors().isEmpty());
    }

    // "Geräte" lists one row per unit; the unit chosen with the keys shows
    // its whole history under "Alle", whatever the search held before.
    void theUnitChosenUnderGeraeteShowsItsLogs()
    {
        QTabBar *bar = m_form->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        type(m_form->searchBar->searchEdit, QStringLiteral("linden"));
        QToolButton *units = nullptr;
        for (QToolButton *button : m_form->findChildren<QToolButton *>())
            if (button->defaultAction() == m_form->Action9)
                units = button;
        QVERIFY(units);
        QStringList rows;
        testsupport::whenModal<UnitsDialog>([&](UnitsDialog *dialog) {
            for (int row = 0; row < dialog->Grid->rowCount(); ++row)
                rows << dialog->Grid->item(row, 0)->text() + QLatin1Char(' ') + dialog->Grid->item(row, 1)->text();
            dialog->Grid->setFocus();
            QTest::keyClick(dialog->Grid, Qt::Key_Down);
            QTest::mouseClick(dialog->ShowButton, Qt::LeftButton);
        });
        QTest::mouseClick(units, Qt::LeftButton);
        QCOMPARE(rows, (QStringList{"T-1 1", "T-2 2"}));
        QCOMPARE(m_form->PageControl1->currentIndex(), 0);
        QCOMPARE(m_form->searchBar->searchEdit->text(), QString());
        QCOMPARE(m_form->searchBar->serialEdit->text(), QStringLiteral("T-2"));
        QCOMPARE(listedIds(), (QStringList{"b", "c"}));
        QVERIFY(errors().isEmpty());
    }
};

TARV_TEST_MAIN(TestLogSearch)
#include "test_log_search.moc"
