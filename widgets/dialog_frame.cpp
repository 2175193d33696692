// The shared dialog frame.
#include "widgets/dialog_frame.h"

#include "widgets/field_link.h"

#include <QCloseEvent>
#include <QDialog>

namespace widgets {

namespace {

// Closing through the frame (close box, Alt+F4) ends no edit, but the text
// typed into a control that still has it must reach the row before the
// controls go: the row then keeps it pending, as if the control had been left.
class TypedTextKeeper : public QObject {
public:
    explicit TypedTextKeeper(QDialog *dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::Close)
            return false;
        const QList<FieldLink *> links = parent()->findChildren<FieldLink *>();
        for (FieldLink *link : links) {
            // A text that does not convert keeps the dialog open with the control focused.
            if (!link->keepTyped()) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void setUpDialog(QDialog *dialog, const QString &objectName, const QString &caption, QSize clientSize)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    dialog->setFont(font);
    if (clientSize.isValid())
        dialog->setFixedSize(clientSize);
    new TypedTextKeeper(dialog);
}

} // namespace widgets
