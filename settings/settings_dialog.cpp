// The company settings editor: a panel grid over dsPostavke, the logo chosen or removed, and "Zurück", which writes a pending change.
#include "settings/settings_dialog.h"
#include "settings/reference_values_dialog.h"

#include "core/data/data_module.h"
#include "core/logs/reference_settings.h"
#include "core/logs/company_logo.h"
#include "core/schema/field_names.h"
#include "widgets/db_ctrl_grid.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

std::optional<QString> systemLogoDialog(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Firmenlogo wählen"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Bilder (*.png *.jpg *.jpeg)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

Tfrm_setting::Tfrm_setting(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , askLogoFile(systemLogoDialog)
    , m_dm(dm)
{
    widgets::setUpDialog(this, QStringLiteral("frm_setting"), QStringLiteral(" Einstellungen Firma"), QSize(794, 525));

    using Control = widgets::DBCtrlGrid::PanelControl;
    DBCtrlGrid1 = new widgets::DBCtrlGrid(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setGeometry(10, 10, 774, 480);
    DBCtrlGrid1->setPanelControls({
        {Control::Kind::Text, core::schema::fields::settings_name, 33},    // DBText1
        {Control::Kind::Edit, core::schema::fields::settings_value, 24},   // DBEdit1
    });
    DBCtrlGrid1->setRowCount(4);
    // The rows of the reference page are edited there, checked, and never here.
    m_dm.dbPostavke.setFilterSQL(core::logs::companyRowsFilter(), core::logs::companyRowsFilterValues(), true);
    DBCtrlGrid1->setDataSource(&m_dm.dsPostavke);

    // Created after the grid, so that it follows the grid in the tab order.
    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(711, 492, 75, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([&] { Button1Click(); }); });

    ReferenceButton = new QPushButton(QStringLiteral("Richtwerte …"), this);
    ReferenceButton->setObjectName(QStringLiteral("ReferenceButton"));
    ReferenceButton->setGeometry(10, 492, 100, 25);
    ReferenceButton->setAutoDefault(false);
    connect(ReferenceButton, &QPushButton::clicked, this, [this] { widgets::guarded([&] { ReferenceButtonClick(); }); });
    makeLogoControls();
}

void Tfrm_setting::hideEvent(QHideEvent *event)
{
    // Every other window reads all Settings rows again.
    widgets::guarded([this] {
        if (m_dm.dbPostavke.isActive() && !m_dm.dbPostavke.filterSQL().isEmpty())
            m_dm.dbPostavke.setFilterSQL(QString());
    });
    QDialog::hideEvent(event);
}

void Tfrm_setting::ReferenceButtonClick()
{
    // A pending company value is stored first, as a move to another setting would.
    if (m_dm.dbPostavke.isEditing())
        m_dm.dbPostavke.post();
    TReferenceValuesDialog page(m_dm, this);
    page.exec();
}

void Tfrm_setting::makeLogoControls()
{
    // The logo the short protocol prints at the top of its cover.
    LogoChoose = new QPushButton(QStringLiteral("Logo wählen…"), this);
    LogoChoose->setObjectName(QStringLiteral("LogoChoose"));
    LogoChoose->setGeometry(116, 492, 110, 25);
    LogoChoose->setAutoDefault(false);
    connect(LogoChoose, &QPushButton::clicked, this, [this] { widgets::guarded([&] { chooseLogo(); }); });
    LogoRemove = new QPushButton(QStringLiteral("Logo entfernen"), this);
    LogoRemove->setObjectName(QStringLiteral("LogoRemove"));
    LogoRemove->setGeometry(232, 492, 110, 25);
    LogoRemove->setAutoDefault(false);
    connect(LogoRemove, &QPushButton::clicked, this, [this] { widgets::guarded([&] { removeLogo(); }); });
    LogoState = new QLabel(this);
    LogoState->setObjectName(QStringLiteral("LogoState"));
    LogoState->setGeometry(350, 492, 355, 25);
    LogoState->setToolTip(QStringLiteral("Das Logo steht oben auf dem Deckblatt des Kurzprotokolls."));
    widgets::guarded([&] { showLogoState(); });
}

void Tfrm_setting::chooseLogo()
{
    const std::optional<QString> path = askLogoFile(this);
    if (!path)
        return;
    core::logs::storeLogo(m_dm, core::logs::readLogoFile(*path));
    showLogoState();
}

void Tfrm_setting::removeLogo()
{
    core::logs::storeLogo(m_dm, {});
    showLogoState();
}

void Tfrm_setting::showLogoState()
{
    LogoState->setText(QStringLiteral("Kein Firmenlogo"));
    LogoRemove->setEnabled(false);
    LogoChoose->setEnabled(m_dm.logoUnavailable().isEmpty());
    const QImage logo = QImage::fromData(core::logs::storedLogo(m_dm.con));
    if (logo.isNull())
        return;
    LogoState->setText(QStringLiteral("Firmenlogo: %1 × %2 Pixel")
                           .arg(logo.width()).arg(logo.height()));
    LogoRemove->setEnabled(true);
}

void Tfrm_setting::keyPressEvent(QKeyEvent *event)
{
    // Esc cancels a pending change in the grid; it never closes the dialog,
    // which has no cancel button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_setting::Button1Click()
{
    // post() takes over the text still being typed first; when it fails the
    // dialog stays open with the change pending.
    if (m_dm.dbPostavke.isEditing())
        m_dm.dbPostavke.post();
    close();
}
