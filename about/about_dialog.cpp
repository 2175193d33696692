// The about box: fixed layout of centred texts under the maker's logo.
#include "about/about_dialog.h"

#include "about/maker_info.h"
#include "platform/module_version.h"
#include "platform/ui_fonts.h"
#include "widgets/dialog_frame.h"
#include "widgets/error_handler.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Every text label and the logo share one column: 48 pixels from the left and 264 wide, the logo's
// own width; each text line is 19 pixels high.
constexpr int textLeft = 48;
constexpr int textWidth = 264;
constexpr int textHeight = 19;

// The label is a child of parent, so the dialog owns and deletes it. It is placed at the given top
// in the shared column, centred, and set in the form font at size 16, bold only on request.
QLabel *centredLabel(QWidget *parent, const char *name, int top, const QString &text, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(textLeft, top, textWidth, textHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(platform::formFont(16, bold));
    return label;
}

} // namespace

Tfrm_about::Tfrm_about(QWidget *parent)
    : QDialog(parent)
{
    // The logo lives in this static library's resources, which the linker
    // would otherwise leave out.
    Q_INIT_RESOURCE(about);
    widgets::setUpDialog(this, QStringLiteral("frm_about"), QStringLiteral("Über Software"), QSize(355, 410));

    // Read once here; every maker text and the logo below come from this one value.
    const about::MakerInfo maker = about::makerInfo();

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(textLeft, 24, 264, 52);
    Image1->setPixmap(QPixmap(maker.logoResource));

    Label7 = centredLabel(this, "Label7", 96, QStringLiteral("Aufzeichnung Heizung"));
    // Empty until FormShow puts the module version in when the dialog is shown.
    Label8 = centredLabel(this, "Label8", 121, QString());
    Label1 = centredLabel(this, "Label1", 184, maker.companyName, true);
    Label2 = centredLabel(this, "Label2", 209, maker.street);
    Label3 = centredLabel(this, "Label3", 234, maker.town);
    Label4 = centredLabel(this, "Label4", 280, QStringLiteral("Tel:") + maker.phone);
    Label5 = centredLabel(this, "Label5", 305, QStringLiteral("Fax: ") + maker.fax);
    Label6 = centredLabel(this, "Label6", 330, maker.email);

    Button1 = new QPushButton(QStringLiteral("Zurück"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(136, 377, 75, 25);
    Button1->setDefault(true);
    // The click runs through guarded, so an exception from Button1Click goes to the error handler
    // instead of into Qt's event loop.
    connect(Button1, &QPushButton::clicked, this, [this] { widgets::guarded([&] { Button1Click(); }); });
}

void Tfrm_about::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising;
    // only a show the program asks for refills the version.
    if (!event->spontaneous())
        widgets::guarded([&] { FormShow(); });
}

void Tfrm_about::FormShow()
{
    Label8->setText(platform::moduleVersion().toString());
}

void Tfrm_about::Button1Click()
{
    // For a dialog run with exec, closing ends exec.
    close();
}
