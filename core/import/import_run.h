// The import run: every "*.csv" entry of the import folder becomes one log, with a message per step.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::import {

struct ImportRunHooks {
    // Each message line, in order ("Aufzeichnungen werden gesucht...", ...).
    std::function<void(const QString &)> message;
    // Called after the message before and after each file: where a window
    // serves its pending messages during the run.
    std::function<void()> serveMessages;
    // What the user must read though the run goes on (the backup before the
    // run failed); without it, a message.
    std::function<void(const QString &)> warning;
};

// The import folder as the run reads it: the picked folder with the path
// separator appended, also when it already ends with one.
QString importFolderOf(const QString &pickedFolder);

// The message that opens a run's list: "Importpfad: " and the import folder.
QString importPathMessage(const QString &importFolder);

// Whether the search takes an entry: its attribute word sets no bit above the
// nine lowest ones (read-only to temporary; folders are taken, reparse points
// such as links, compressed or not-content-indexed entries passed over).
bool takenBySearch(quint32 attributes);

// The names (without folder) that the search takes for folder + "*.csv", in
// the system's order.
QStringList findLogFiles(const QString &importFolder);

// The message for a file passed over: "<name> ist bereits importiert.".
QString alreadyImportedMessage(const QString &name);

// The list's line for a run that failed: what ended it, on one line.
QString importFailedMessage(const QString &failure);

// Searches, makes a backup of the database (its failure is a warning), then
// reads each file into a log; a file whose log is stored already is passed
// over with its message. The first failure ends the run: it is thrown,
// without the failing file's closing message and without "Import beendet.".
void runImport(data::TDM &dm, const QString &importFolder, const ImportRunHooks &hooks);

} // namespace core::import
