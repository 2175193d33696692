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
    // Whether a file of this name in the folder is one of the program's own:
    // the database and its journal files, the window program, tarvlog and the
    // running program file, with and without ".exe", and their ".old" files.
    // Names are compared as Windows compares them: without regard to case and
    // without trailing dots and blanks; a short-name alias ("TARVLO~1.DB")
    // counts as one of them too.
    bool owns(const QString &fileName) const;
};

enum class Download {
    Started,      // the package runs; the program should end
    NotDelivered, // no bytes, a status other than 200, an unsafe file name or one
                  // of the program folder's own: nothing written or moved
};

// Fetches the package at packageAddress into the program folder under its
// address's last segment, moves the program file to its ".old" name (an
// existing ".old" file deleted first) and starts the package with " -gm1 -y".
// The package arrives in a temporary file beside it and gets its name only
// once it is complete; a name that is unsafe or one of the folder's own
// (ProgramFiles::owns) is refused before any request. Throws core::Error for
// a failed transfer or file, TransferCancelled when the user has cancelled
// (HttpClient::cancel), and when the package cannot be started (the program
// file is moved back and the package removed first). Every failure leaves no
// package behind and the program file where it was.
Download downloadAndStart(HttpClient &client, const QString &packageAddress, const ProgramFiles &files,
                          std::chrono::milliseconds idleTimeout);

} // namespace core::update
