// The device program file TARVENIK.PRG: every heat-up program, in table order, for the heating unit.
#pragma once

#include <QString>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::programs {

// The device program file in the root folder of the drive that holds the
// picked folder (platform::volumeRoot); the rest of the folder's path does not count.
QString deviceProgramFileName(const QString &pickedFolder);
// The device program file to read programs from: the picked folder's own
// when it holds one (a stick copied into a folder; the name in any case),
// else the one at the drive's root, where the export writes it.
QString deviceProgramFileToRead(const QString &pickedFolder);

// Settles a pending change of dbPrograms (a changed row is saved, an untouched
// new row dropped), then writes "Entries" and, for every row n from the first,
// "Line"n, "Duration"n, "Temperatures"n and "EndTemp"n into the section
// "ProgramMode", as the profile service would set them one after the other,
// and replaces the file once with the whole result. Leaves the cursor on the
// last row. Throws core::common::Error at the first failure; the file then stays as it was.
void exportPrograms(data::TDM &dm, const QString &fileName);

} // namespace core::programs
