// Download of the update package and the hand-over to it: the program file moves aside, the package starts.
#pragma once

#include "core/common/program_folder_files.h"
#include "core/update/http_client.h"

#include <QString>
#include <chrono>

namespace core::update {

// Where the hand-over works: the program folder and the running program file.
using core::common::ProgramFiles;

enum class Download {
    Started,      // the package runs; the program should end
    NotDelivered, // no bytes or a status other than 200: nothing written or moved
};

// Fetches the package at packageAddress into the program folder under its
// address's last segment, moves the program file to its ".old" name (an
// existing ".old" file deleted first) and starts the package with " -gm1 -y".
// The package arrives in a temporary file beside it and gets its name only
// once it is complete. A name that could leave the folder, or that names
// something no output may replace there (outputTargetRefusal: one of the
// folder's own files, a folder, a device), is refused before any request with
// a core::common::Error that says why. Throws core::common::Error for a failed transfer or file, TransferCancelled when the user has cancelled
// (HttpClient::cancel), and when the package cannot be started (the program
// file is moved back and the package removed first). Every failure leaves no
// package behind and the program file where it was.
Download downloadAndStart(HttpClient &client, const QString &packageAddress, const common::ProgramFiles &files,
                          std::chrono::milliseconds idleTimeout);

} // namespace core::update
