// The reference values' page: one field per value, stored together; a value out of range is named and nothing is stored.
#include "settings/reference_values_dialog.h"

#include "core/logs/reference_settings.h"
#include "core/schema/schema.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TReferenceValuesDialog::TReferenceValuesDialog(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    widgets::setUpDialog(this, QStringLiteral("frm_reference_values"), QStringLiteral("Richtwerte"), QSize(620, 400));
    // The current values are read as texts and shown exactly as stored, unchanged by any check.
    const core::logs::ReferenceSettings values = core::logs::readReferenceSettings(dm);
    // The captions are taken by position, 0 to 5, in the order of the fields created below. Each
    // index passed to line must match its setting's place in referenceSettings().
    const QList<core::schema::DeliveredSetting> &captions = core::schema::referenceSettings();

    auto *form = new QFormLayout;
    // Creates the edit with the stored text and a 20-character limit, and adds it to the form
    // under its caption followed by a colon.
    const auto line = [&](int index, const QString &value, const char *name) {
        auto *edit = new QLineEdit(value, this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(20);
        form->addRow(captions.at(index).name + QLatin1Char(':'), edit);
        return edit;
    };
    CementWaitDays = line(0, values.cementWaitDays, "CementWaitDays");
    SulphateWaitDays = line(1, values.sulphateWaitDays, "SulphateWaitDays");
    CementCm = line(2, values.cementCmPercent, "CementCm");
    SulphateCm = line(3, values.sulphateCmPercent, "SulphateCm");
    RampLimitHours = line(4, values.rampLimitHours, "RampLimitHours");
    // The hand-over sentence may span lines, so it gets a plain text edit in which Tab moves the
    // focus on.
    Handover = new QPlainTextEdit(values.handover, this);
    Handover->setObjectName(QStringLiteral("Handover"));
    Handover->setTabChangesFocus(true);
    form->addRow(captions.at(5).name + QLatin1Char(':'), Handover);

    auto *note = new QLabel(QStringLiteral("Geliefert mit den Werten nach EN 1264-4 und DIN 18560-1. Das Kurzprotokoll "
                                           "druckt den verwendeten Wert neben den Angaben der Aufzeichnung."),
                            this);
    note->setWordWrap(true);

    SaveButton = new QPushButton(QStringLiteral("Speichern"), this);
    SaveButton->setObjectName(QStringLiteral("SaveButton"));
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // With auto-default off, Enter in a field does not press Save or Cancel.
    for (QPushButton *button : {SaveButton, CancelButton})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);

    // save() runs inside widgets::guarded, so an error thrown while storing interrupts it before
    // accept().
    connect(SaveButton, &QPushButton::clicked, this, [this] { widgets::guarded([this] { save(); }); });
    // Cancel closes through reject() without storing; what was typed goes with the dialog.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TReferenceValuesDialog::save()
{
    // A refused value leaves the page open with what was typed.
    core::logs::storeReferenceSettings(m_dm, core::logs::ReferenceSettings{CementWaitDays->text(), SulphateWaitDays->text(), CementCm->text(),
                                                               SulphateCm->text(), RampLimitHours->text(),
                                                               Handover->toPlainText()});
    // Reached only when storing returned without throwing, so the page closes only after all
    // values are kept.
    accept();
}
