// The export of the log that the data module stands on, as the details dialog and tarvlog start it.
#pragma once

#include <QString>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::exports {

// Writes the current LogHeader row's lines (read one at a time, whether or
// not dbData holds them) and figures to target
// (exportLog); the title is the site name, else the site_id. Returns the
// number of lines written; throws core::common::Error with the user's message.
int exportCurrentLog(data::TDM &dm, const QString &target);

} // namespace core::exports
