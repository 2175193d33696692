// Reading one device log file into one log: a LogHeader row and one LogData row per line.
#pragma once

#include <QString>

namespace core {

class TDM;

// Reads the file (opened for reading only), decodes it and stores its log
// through dm.dbHeader and dm.dbData. Throws core::Error with the failure's
// own text; the rows stored before a failure stay stored, the row that was
// being filled is discarded. When the file's rows cannot be committed none
// of them stays, and the error names the file.
void importLogFile(TDM &dm, const QString &path);

// The same for text already decoded; fileName names it in errors.
void importLogText(TDM &dm, const QString &text, const QString &fileName = QString());

} // namespace core
