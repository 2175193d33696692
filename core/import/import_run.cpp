// The import run over the files of the import folder.
#include "core/import/import_run.h"

#include "core/data/data_module.h"
#include "core/import/log_file_reader.h"
#include "platform/file_search.h"
#include "platform/program_folder.h"

#include <utility>

namespace core::import {

namespace {

// Read-only, hidden, system, volume label, folder, archive, device, normal, temporary.
constexpr quint32 kTakenAttributes = 0x1FF;

} // namespace

QString importFolderOf(const QString &pickedFolder)
{
    return pickedFolder + platform::pathSeparator();
}

QString importPathMessage(const QString &importFolder)
{
    return QStringLiteral("Importpfad: ") + importFolder;
}

bool takenBySearch(quint32 attributes)
{
    // Any bit outside the lowest nine rejects the entry: 0x21 & ~0x1FF is 0, so it is taken; 0x420
    // leaves 0x400, so it is passed over.
    return (attributes & ~kTakenAttributes) == 0;
}

QStringList findLogFiles(const QString &importFolder)
{
    QStringList names;
    // The pattern is joined directly to importFolder, so the folder must already end with a
    // separator, as importFolderOf makes it.
    for (const platform::FoundEntry &entry : platform::findEntries(importFolder + QStringLiteral("*.csv"))) {
        if (takenBySearch(entry.attributes))
            names.append(entry.name);
    }
    return names;
}

QString alreadyImportedMessage(const QString &name)
{
    return name + QStringLiteral(" ist bereits importiert.");
}

QString importFailedMessage(const QString &failure)
{
    return QStringLiteral("Import abgebrochen: ") + failure.simplified();
}

void runImport(data::TDM &dm, const QString &importFolder, const ImportRunHooks &hooks)
{
    const auto say = [&](const QString &text) {
        if (hooks.message)
            hooks.message(text);
    };
    // Without a warning hook the warning still reaches the list as an ordinary message; missing
    // hooks are simply skipped.
    const auto warn = [&](const QString &text) {
        if (hooks.warning)
            hooks.warning(text);
        else
            say(text);
    };
    const auto serve = [&] {
        if (hooks.serveMessages)
            hooks.serveMessages();
    };

    say(QStringLiteral("Aufzeichnungen werden gesucht..."));
    const QStringList names = findLogFiles(importFolder);
    // An empty folder ends here without a backup and without "Import beendet.".
    if (names.isEmpty()) {
        say(QStringLiteral("Keine Aufzeichnungen vorhanden!"));
        return;
    }
    // The backup comes before the first file that will be stored: an import
    // that stores nothing (a stick read again) leaves the backups as they were.
    bool backedUp = false;
    const auto backUpOnce = [&] {
        // std::exchange returns the old flag, so only the first call backs up; a failed backup
        // also counts as done and is not retried for later files.
        if (std::exchange(backedUp, true))
            return;
        if (const std::optional<QString> failure = dm.backUpBeforeChange())
            warn(*failure);
    };
    for (const QString &name : names) {
        say(QStringLiteral("Aufzeichnungen einlesen: ") + name);
        serve();
        // backUpOnce runs only when a file will be stored; a thrown failure leaves this loop and
        // the run, so later files are not read.
        if (importLogFile(dm, importFolder + name, backUpOnce) == ImportOutcome::AlreadyStored)
            say(alreadyImportedMessage(name));
        say(QStringLiteral("Einlesen ") + name + QStringLiteral(" beendet."));
        serve();
    }
    say(QStringLiteral("Import beendet."));
}

} // namespace core::import
