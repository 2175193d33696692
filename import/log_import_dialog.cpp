// The import dialog: the timer's folder question, the run with its message list, closing after a run.
#include "import/log_import_dialog.h"

#include "core/common/error.h"
#include "core/data/changed_elsewhere.h"
#include "core/data/data_module.h"
#include "core/import/import_run.h"
#include "core/logs/log_identity.h"
#include "core/schema/field_names.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"
#include "widgets/log_refused_save.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

QString Tfrm_logImport::importFolder;

std::optional<QString> systemFolderPicker(QWidget *parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

Tfrm_logImport::Tfrm_logImport(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , pickFolder(systemFolderPicker)
    , m_dm(dm)
{
    widgets::setUpDialog(this, QStringLiteral("frm_logImport"), QStringLiteral("Aufzeichnungen importieren"), QSize(794, 571));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 10, width() - 20, 521);

    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(width() - 8 - 75, height() - 8 - 25, 75, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([this] { Button1Click(); }); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void Tfrm_logImport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfrm_logImport::FormShow()
{
    Timer1->start();
}

void Tfrm_logImport::Timer1Timer()
{
    Timer1->stop();
    m_running = true;
    widgets::guarded([this] {
        importFolder.clear();
        const std::optional<QString> folder = pickFolder(this);
        if (!folder) {
            addMessage(QStringLiteral("Stellen Sie eine Verbindung zum Gerät her und versuchen Sie es erneut!"));
            return;
        }
        importFolder = core::import::importFolderOf(*folder);
        addMessage(core::import::importPathMessage(importFolder));
        StartImport();
    });
    m_running = false;
    // "Zurück" or the close box during the run takes effect now, also after a failure.
    if (m_closeRequested)
        close();
}

void Tfrm_logImport::StartImport()
{
    settlePendingLog();
    core::import::ImportRunHooks hooks;
    hooks.message = [this](const QString &text) { addMessage(text); };
    hooks.serveMessages = [this] {
        ListBox1->repaint();
        QCoreApplication::processEvents();
    };
    // A failed run leaves the main list on the log it was on before, not on
    // the log that could not be stored; the failure stands in the list too.
    const QVariant before = m_dm.dbHeader.isActive() ? m_dm.dbHeader.value(core::schema::fields::site_id) : QVariant();
    try {
        core::import::runImport(m_dm, importFolder, hooks);
    } catch (const std::exception &failure) {
        addMessage(core::import::importFailedMessage(core::common::errorText(failure)));
        if (!before.isNull() && m_dm.dbHeader.isActive() && !m_dm.dbHeader.isEditing()
            && m_dm.dbHeader.value(core::schema::fields::site_id) != before) {
            try {
                m_dm.dbHeader.locate(core::schema::fields::site_id, before);
            } catch (const core::common::Error &) {
                // The list stays where the failure left it; the failure is what the user is to read.
            }
        }
        throw;
    }
}

// A change another dialog left pending on a log is saved before the files,
// whether or not any of them is stored. Refused because another program
// changed the log meanwhile, the typed values are offered again on top of
// what it stored; the import goes on either way.
void Tfrm_logImport::settlePendingLog()
{
    core::data::TableObject &header = m_dm.dbHeader;
    if (!header.isEditing())
        return;
    const QVariant key = header.value(core::schema::fields::site_id);
    for (;;) {
        try {
            header.settle();
            return;
        } catch (const core::data::ChangedElsewhere &refused) {
            if (!widgets::offerTypedValuesAgain(this, header, refused, key, core::logs::logIdentity(header, refused.read()), {}))
                return;
        }
    }
}

void Tfrm_logImport::addMessage(const QString &text)
{
    ListBox1->addItem(text);
}

void Tfrm_logImport::Button1Click()
{
    close();
}

// FormClose: during a run, closing waits for its end (the run cannot be cancelled).
void Tfrm_logImport::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Tfrm_logImport::reject()
{
    if (m_running) {
        m_closeRequested = true;
        return;
    }
    QDialog::reject();
}
