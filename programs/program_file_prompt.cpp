// The folder picker for the export, and the picked folder's drive root as the file's place.
#include "programs/program_file_prompt.h"

#include "core/programs/program_file_export.h"

#include <QFileDialog>

namespace programs {

QString askProgramFile(QWidget *parent)
{
    // ReadOnly leaves out the picker's button for making a new folder.
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Select USB drive"), QString(), QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    if (folder.isEmpty())
        return {};
    return core::deviceProgramFileName(folder);
}

} // namespace programs
