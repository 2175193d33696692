// Asking the user for the drive that receives the device program file.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace programs {

// What the device program file is asked for: "Export" writes it, "Vom Gerät lesen" reads it.
enum class ProgramFileUse { Export, Read };

// Returns the device program file's full name, or an empty string when the user cancels.
using ProgramFilePrompt = std::function<QString(QWidget *parent, ProgramFileUse use)>;

// The device program file for a picked folder: written to the root of the
// drive that holds it; read from the folder itself when it holds one, else
// from that root.
QString programFileOf(const QString &pickedFolder, ProgramFileUse use);

// The folder picker ("Select USB drive", folders only, no new folders,
// nothing preselected), then programFileOf the picked folder.
QString askProgramFile(QWidget *parent, ProgramFileUse use);

} // namespace programs
