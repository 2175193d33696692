// The export of the Programs table into the device program file.
#include "core/programs/program_file_export.h"

#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/programs/profile_writer.h"
#include "platform/volume_root.h"

#include <QDir>

namespace core::programs {

namespace {

const QString kSection = QStringLiteral("ProgramMode");
const QString kFileName = QStringLiteral("TARVENIK.PRG");

} // namespace

QString deviceProgramFileName(const QString &pickedFolder)
{
    return platform::volumeRoot(pickedFolder) + kFileName;
}

QString deviceProgramFileToRead(const QString &pickedFolder)
{
    // Only the one name is listed, whatever else the folder holds.
    const QStringList found = QDir(pickedFolder).entryList({kFileName}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : found) {
        if (name.compare(kFileName, Qt::CaseInsensitive) == 0)
            return QDir(pickedFolder).filePath(name);
    }
    return deviceProgramFileName(pickedFolder);
}

void exportPrograms(data::TDM &dm, const QString &fileName)
{
    data::TableObject &programs = dm.dbPrograms;
    programs.settle();

    QList<ProfileEntry> entries{{QStringLiteral("Entries"), QString::number(programs.recordCount())}};
    programs.first();
    for (int n = 1; !programs.eof(); ++n) {
        const QString number = QString::number(n);
        entries.append({QStringLiteral("Line") + number, programs.text(schema::fields::program_name)});
        entries.append({QStringLiteral("Duration") + number, programs.text(schema::fields::days)});
        entries.append({QStringLiteral("Temperatures") + number, programs.text(schema::fields::sequence)});
        entries.append({QStringLiteral("EndTemp") + number, programs.text(schema::fields::end_temperature)});
        programs.next();
    }
    // One replacement at the end: the unit never finds half the new programs beside half the old ones.
    writeProfileStrings(fileName, kSection, entries);
}

} // namespace core::programs
