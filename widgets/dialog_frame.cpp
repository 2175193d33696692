// The shared dialog frame.
#include "widgets/dialog_frame.h"

#include <QDialog>

namespace widgets {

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
}

} // namespace widgets
