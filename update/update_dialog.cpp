// The update dialog TFrm_nadogradnje.
#include "update/update_dialog.h"

#include "core/common/error.h"
#include "core/update/url_file_name.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

QPointer<TFrm_nadogradnje> Frm_nadogradnje;

namespace {

constexpr char16_t german = 103;
constexpr char16_t croatian = 104;

// Byte counts as progress-bar units; a package beyond 2 GiB stays at the end of the bar.
int barUnits(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

// Ends the program once control is back in its main message loop. A request
// posted once could be taken by a nested loop instead (start-up may still show
// a message box before its loop runs) and would then be lost.
void endInMainLoop(const std::function<void()> &end)
{
    QTimer::singleShot(0, qApp, [end] {
        if (QThread::currentThread()->loopLevel() == 1 && !QApplication::activeModalWidget())
            end();
        else
            QTimer::singleShot(100, qApp, [end] { endInMainLoop(end); });
    });
}

} // namespace

TFrm_nadogradnje::TFrm_nadogradnje(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nadogradnje programa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(561, 534);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setGeometry(8, 8, 545, 457);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(10, 476, 541, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Label1 = new QLabel(this);
    Label1->move(8, 501);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Nadogradi program"), this);
    BitBtn1->setGeometry(218, 501, 156, 25);
    BitBtn1->setAutoDefault(false);

    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("Nastavi bez nadogradnje"), this);
    BitBtn2->setGeometry(380, 501, 173, 25);
    BitBtn2->setAutoDefault(false);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        widgets::guarded([&] { BitBtn1Click(); });
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    inet.setProgress([this](qint64 expected) { inetWorkBegin(expected); },
                     [this](qint64 received) { inetWork(received); });
}

QString TFrm_nadogradnje::ExtractUrlFileName(const QString &AUrl)
{
    return core::update::ExtractUrlFileName(AUrl);
}

void TFrm_nadogradnje::provjeraverzije(const QString &aplikacija, bool ostavi)
{
    std::optional<core::update::UpdateOffer> offer
        = core::update::checkForUpdate(inet, settings, aplikacija, version.build, ostavi);
    if (!offer)
        return;
    packageAddress = offer->packageAddress;
    offer->description->setDefaultFont(RichEdit1->font());
    offer->description->setParent(RichEdit1);
    RichEdit1->setDocument(offer->description.release());
    ProgressBar1->setValue(0);
    exec();
}

void TFrm_nadogradnje::useDefaultLanguage()
{
    if (lng == 0)
        lng = croatian;
}

void TFrm_nadogradnje::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFrm_nadogradnje::FormShow()
{
    useDefaultLanguage();
    QString prefix = QStringLiteral("Verzija:");
    if (lng == german) {
        setWindowTitle(QStringLiteral("Update"));
        BitBtn1->setText(QStringLiteral("Update"));
        BitBtn2->setText(QStringLiteral("Weiter ohne Aktualisierung"));
        prefix = QStringLiteral("Version:");
    }
    Label1->setText(prefix + u' ' + version.toString());
    Label1->adjustSize();
    widgets::fitButtonsToCaptions(this);
}

void TFrm_nadogradnje::BitBtn1Click()
{
    useDefaultLanguage();
    const QString downloadError = lng == german
        ? QStringLiteral("Update konnte nicht geladen werden!")
        : QStringLiteral("Došlo je do greške prilikom preuzimanja nadogradnje, program neće biti nadograđen.");

    // Window messages are served during the transfer: no second download; the
    // cancel button, Esc and the close box cancel it (done()).
    downloading = true;
    BitBtn1->setEnabled(false);
    auto finish = [this] {
        downloading = false;
        BitBtn1->setEnabled(true);
    };
    try {
        const core::update::Download result
            = core::update::downloadAndStart(inet, packageAddress, programFiles, settings.packageIdleTimeout);
        finish();
        if (result == core::update::Download::Started)
            endInMainLoop(endProgram);
        else
            widgets::showMessageBox(this, downloadError);
    } catch (const core::update::TransferCancelled &) {
        // The user's own choice: nothing to report; the dialog closes and start-up goes on.
        finish();
    } catch (const std::exception &e) {
        finish();
        widgets::showMessageBox(this, core::common::errorText(e), widgets::BoxIcon::None);
    }
}

void TFrm_nadogradnje::updateProgress(int pos)
{
    ProgressBar1->setValue(pos);
    ProgressBar1->repaint();
    QCoreApplication::processEvents();
}

void TFrm_nadogradnje::inetWorkBegin(qint64 expected)
{
    // An unknown size leaves the bar busy until the transfer ends.
    ProgressBar1->setMaximum(expected < 0 ? 0 : barUnits(expected));
    ProgressBar1->setValue(0);
}

void TFrm_nadogradnje::inetWork(qint64 received)
{
    updateProgress(barUnits(received));
}

void TFrm_nadogradnje::done(int result)
{
    // Leaving during the download cancels it; the download button's handler
    // then closes the dialog.
    if (downloading) {
        inet.cancel();
        return;
    }
    QDialog::done(result);
    FormClose();
}

void TFrm_nadogradnje::FormClose()
{
    deleteLater();
}
