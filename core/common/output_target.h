// Where an output of the program (PDF, device program file, update package) may be written, and the database files it must spare.
#pragma once

#include "core/common/program_folder_files.h"

#include <QString>

namespace core::common {

// The connection notes each database file while it is open, so that no
// output replaces it or its journal files, whatever folder it lies in.
void noteOpenDatabase(const QString &path);
void noteClosedDatabase(const QString &path);

// Why the program must not write target, or an empty text when it may: only
// a regular file, or a name not yet taken, is written. Refused are a folder,
// a device, a pipe or a socket (symbolic links count as what they point to),
// a database file open in this process (also through a link) and its
// "-journal", "-wal" and "-shm" files beside it, and the program folder's own
// files (ProgramFiles::owns). The text is a sentence for the user's message.
QString outputTargetRefusal(const QString &target, const ProgramFiles &program = ProgramFiles::running());

} // namespace core::common
