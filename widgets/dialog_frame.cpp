// The shared dialog frame.
#include "widgets/dialog_frame.h"

#include "widgets/field_link.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMap>
#include <QPushButton>
#include <algorithm>

namespace widgets {

namespace {

// Grows the buttons of one row, taken in the order they grow away from:
// towards = +1 to the right, -1 to the left.
void widenRow(const QList<QPushButton *> &row, int towards)
{
    int shift = 0;
    for (QPushButton *button : row) {
        QRect box = button->geometry().translated(towards * shift, 0);
        const int missing = std::max(0, button->sizeHint().width() - box.width());
        if (towards > 0)
            box.setRight(box.right() + missing);
        else
            box.setLeft(box.left() - missing);
        button->setGeometry(box);
        shift += missing;
    }
}

// Closing through the frame (close box, Alt+F4) ends no edit, but the text
// typed into a control that still has it must reach the row before the
// controls go: the row then keeps it pending, as if the control had been left.
// Showing fits the buttons to their captions in the style and font of the moment.
class DialogFrame : public QObject {
public:
    explicit DialogFrame(QDialog *dialog) : QObject(dialog) { dialog->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        if (event->type() == QEvent::Show)
            fitButtonsToCaptions(static_cast<QWidget *>(watched));
        if (event->type() != QEvent::Close)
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
    new DialogFrame(dialog);
}

void fitButtonsToCaptions(QWidget *window)
{
    // Rows: the buttons of one parent that share their top edge.
    QMap<std::pair<QWidget *, int>, QList<QPushButton *>> rows;
    for (QPushButton *button : window->findChildren<QPushButton *>())
        rows[{button->parentWidget(), button->y()}].append(button);
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const int middle = row.key().first->width() / 2;
        QList<QPushButton *> leftHalf;
        QList<QPushButton *> rightHalf;
        for (QPushButton *button : row.value())
            (button->geometry().center().x() < middle ? leftHalf : rightHalf).append(button);
        const auto byLeft = [](const QPushButton *a, const QPushButton *b) { return a->x() < b->x(); };
        std::sort(leftHalf.begin(), leftHalf.end(), byLeft);
        std::sort(rightHalf.begin(), rightHalf.end(), [&](const QPushButton *a, const QPushButton *b) { return byLeft(b, a); });
        widenRow(leftHalf, +1);
        widenRow(rightHalf, -1);
    }
}

} // namespace widgets
