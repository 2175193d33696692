// The device log file reader: a file's text read into rows, then stored as one log in one transaction.
#include "core/import/log_file_reader.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/logs/original_files.h"
#include "core/import/log_parser.h"
#include "core/import/original_file.h"
#include "core/import/log_store.h"
#include "core/import/log_text.h"
#include "platform/file_reading.h"

#include <QFileInfo>
#include <future>
#include <new>

namespace core::import {

namespace {

ParsedLog parseForImport(const data::TDM &dm, const QString &text)
{
    return parseLogText(text, dm.regionalSettings(), QDate::currentDate());
}

ImportOutcome storeFileLog(data::TDM &dm, const ParsedLog &log, const QString &fileName, const logs::KeptOriginal *original,
                           const std::function<void()> &beforeStore = {})
{
    // A change that another dialog left pending is saved on its own, first,
    // whether or not the file is stored: a failure of the file never takes
    // it along.
    dm.dbHeader.settle();
    // Passed over at once when stored already: no backup, no transaction.
    if (isStored(dm, log))
        return ImportOutcome::AlreadyStored;
    if (beforeStore)
        beforeStore();
    // The rows of one file are written in one transaction: each row still
    // counts as stored the moment it is posted (a failing line leaves exactly
    // what row-by-row writes would leave), but the file costs one disk sync
    // instead of one per line.
    // A failure of the disk or the database names the file: the user must
    // know which log is missing and why. The log's own failure (a line that
    // does not read) is shown as it is.
    const QString notStored = QStringLiteral("Die Aufzeichnung „%1“ wurde nicht vollständig gespeichert: ").arg(fileName);
    bool storedMeanwhile = false;
    dm.storeInTransaction(notStored, data::TDM::OnFailure::KeepStored, [&] {
        // Another program importing the same file at the same moment waits
        // here until this transaction ends and then finds the log stored: the
        // check and the store are one step.
        dm.con.lockWriters();
        if (isStored(dm, log)) {
            storedMeanwhile = true;
            return;
        }
        // The header with its program copy and original file, all or nothing:
        // no log is ever stored without what it was imported with. Ending the
        // transaction here makes the store drop it whole.
        try {
            storeLogHead(dm, log, original);
        } catch (const common::Error &e) {
            dm.con.rollback();
            throw common::Error(notStored + e.text());
        }
        try {
            storeLogLines(dm, log);
        } catch (const common::Error &e) {
            throw common::Error(notStored + e.text());
        }
        if (log.failure)
            throw common::Error(*log.failure);
    });
    return storedMeanwhile ? ImportOutcome::AlreadyStored : ImportOutcome::Stored;
}

} // namespace

ImportOutcome importLogText(data::TDM &dm, const QString &text, const QString &fileName)
{
    return storeFileLog(dm, parseForImport(dm, text), fileName, nullptr);
}

ImportOutcome importLogFile(data::TDM &dm, const QString &path, const std::function<void()> &beforeStore)
{
    try {
        QByteArray bytes;
        QString reason;
        if (!platform::readWholeFile(path, bytes, reason))
            throw common::Error(QStringLiteral("Die Datei „%1“ lässt sich nicht öffnen. %2").arg(path, reason));
        // Packed while the text is decoded, on a second core where there is
        // one, and done before the bytes go: they need not stay beside the rows.
        std::future<logs::KeptOriginal> packing = std::async(std::launch::async, [&bytes, name = QFileInfo(path).fileName()] {
            return keepOriginal(name, bytes);
        });
        QString text;
        try {
            text = decodeLogText(bytes);
        } catch (...) {
            packing.wait();
            throw;
        }
        const logs::KeptOriginal original = packing.get();
        bytes.clear();
        const ParsedLog log = parseForImport(dm, text);
        // The rows hold what the text said: the text need not stay while they are stored.
        text.clear();
        return storeFileLog(dm, log, path, &original, beforeStore);
    } catch (const std::bad_alloc &) {
        // The rows stored before stay stored, as after any other failure.
        throw common::Error(QStringLiteral("Nicht genug Arbeitsspeicher, um die Datei „%1“ zu lesen.").arg(path));
    }
}

} // namespace core::import
