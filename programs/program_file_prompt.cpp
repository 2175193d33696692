// The folder picker for the export and for reading, and where the file lies for the picked folder.
#include "programs/program_file_prompt.h"

#include "core/programs/program_file_export.h"

#include <QFileDialog>

namespace programs {

QString programFileOf(const QString &pickedFolder, ProgramFileUse use)
{
    return use == ProgramFileUse::Export ? core::programs::deviceProgramFileName(pickedFolder) : core::programs::deviceProgramFileToRead(pickedFolder);
}

QString askProgramFile(QWidget *parent, ProgramFileUse use)
{
    // ReadOnly leaves out the picker's button for making a new folder.
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Select USB drive"), QString(), QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    if (folder.isEmpty())
        return {};
    return programFileOf(folder, use);
}

} // namespace programs
