// The frame every dialog of the program shares: name, caption, Tahoma 13 px, freed when closed.
#pragma once

#include <QSize>
#include <QString>

class QDialog;

namespace widgets {

// Sets the dialog's object name and caption, the forms' font (Tahoma, 13 px),
// no help button, and has it freed once it is closed however it is closed
// (FormClose). A valid clientSize fixes the dialog's size: the user cannot resize it.
// Closing it takes the text typed into its data-aware controls into their rows
// first; a text that does not convert is refused and the dialog stays open.
void setUpDialog(QDialog *dialog, const QString &objectName, const QString &caption, QSize clientSize = {});

} // namespace widgets
