// Asking the user for the drive that receives the device program file.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace programs {

// Returns the device program file's full name, or an empty string when the user cancels.
using ProgramFilePrompt = std::function<QString(QWidget *parent)>;

// The folder picker ("Select USB drive", folders only, no new folders, nothing
// preselected); the file goes to the root of the drive that holds the picked folder.
QString askProgramFile(QWidget *parent);

} // namespace programs
