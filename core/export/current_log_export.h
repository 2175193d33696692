// The export of the log that the data module stands on, as the details dialog and tarvlog start it.
#pragma once

#include <QString>

namespace core {
class TDM;
}

namespace core::exports {

// Writes the current LogHeader row's lines (dbData) and figures to target
// (exportLog); the title is the site name, else the site_id. Returns the
// number of lines written; throws core::Error with the user's message.
int exportCurrentLog(TDM &dm, const QString &target);

} // namespace core::exports
