// Download of the update package and the hand-over to it: the program file moves aside, the package starts.
#pragma once

#include "core/update/http_client.h"

#include <QString>
#include <chrono>

namespace core::update {

// Where the hand-over works: the program folder (ending in a separator) and
// the running program file inside it.
struct ProgramFiles {
    QString folder;
    QString programFile;

    static ProgramFiles running();
    // The program file's name with its extension replaced by ".old" (or ".old" appended).
    QString oldFile() const;
};

enum class Download {
    Started,      // the package runs; the program should end
    NotDelivered, // no bytes, a status other than 200, or an unsafe file name: nothing written or moved
};

// Fetches the package at packageAddress into the program folder under its
// address's last segment, moves the program file to its ".old" name (an
// existing ".old" file deleted first) and starts the package with " -gm1 -y".
// Throws core::Error for a failed transfer or file, and when the package cannot
// be started (the program file is moved back first).
Download downloadAndStart(HttpClient &client, const QString &packageAddress, const ProgramFiles &files,
                          std::chrono::milliseconds idleTimeout);

} // namespace core::update
