// The details dialog shown on a fixture log, for the tests that drive its tabs.
#pragma once

#include "core/data/data_module.h"
#include "details/details_dialog.h"
#include "tests/support/log_fixture.h"

#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace detailsfixture {

struct ShownDialog {
    QTemporaryDir dir;
    core::data::TDM dm;
    std::unique_ptr<Tfrm_displayLog> dialog;

    // Shown on the log "h1" of the given lines, or with no current log at all;
    // kept after it closes.
    explicit ShownDialog(const QStringList &lines, bool noCurrentLog = false)
    {
        dm.openDatabase(makeLogDatabase(dir, lines));
        if (noCurrentLog)
            dm.dbHeader.setFilterSQL(QStringLiteral("site_id='none'"));
        else
            dm.dbHeader.locate(QStringLiteral("site_id"), QStringLiteral("h1"));
        dialog = std::make_unique<Tfrm_displayLog>(dm);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setFixedSize(1200, 700);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
    }

    // Chooses a tab as the user does, by clicking it.
    void selectTab(int index) const
    {
        QTabBar *bar = dialog->PageControl1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
};

} // namespace detailsfixture
