// The frame every dialog of the program shares: name, caption, Tahoma 13 px, freed when closed.
#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QWidget;

namespace widgets {

// Sets the dialog's object name and caption, the forms' font (Tahoma, 13 px),
// no help button, and has it freed once it is closed however it is closed
// (FormClose). A valid clientSize fixes the dialog's size: the user cannot resize it.
// Closing it takes the text typed into its data-aware controls into their rows
// first; a text that does not convert is refused and the dialog stays open.
// Each time it is shown its buttons are fitted to their captions (fitButtonsToCaptions).
void setUpDialog(QDialog *dialog, const QString &objectName, const QString &caption, QSize clientSize = {});

// Widens every push button of the window that is narrower than its caption
// needs under the current style and font (its size hint), so that no caption
// is cut, whatever padding the style gives a button. A button in the right
// half of its parent grows to the left, any other to the right; the buttons
// beside it in the same row move along, so that none covers another. Buttons
// wide enough stay as designed.
void fitButtonsToCaptions(QWidget *window);

} // namespace widgets
