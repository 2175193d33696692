// Issuing and checking protocols: the file first, the register after it, and the file taken back when the register refuses.
#include "core/protocol/protocol_issue.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/common/sha256.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/log_program.h"
#include "core/logs/protocol_issues.h"
#include "core/protocol/protocol_report.h"
#include "core/protocol/short_protocol_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace core::protocol {

namespace {

QString kindName(ProtocolKind kind)
{
    // Any kind other than Short is registered as a full protocol.
    return kind == ProtocolKind::Short ? logs::shortProtocolKind : logs::fullProtocolKind;
}

// A register for the current log: a stored log in a file that keeps one.
bool registers(const data::TDM &dm)
{
    // A header row still being inserted is not a stored log, so it has no register to number its
    // protocols.
    return dm.keepsakesUnavailable().isEmpty() && dm.dbIssues.isActive() && !dm.dbHeader.isEmpty()
           && dm.dbHeader.state() != data::TableObject::State::Insert && !dm.dbHeader.isNull(schema::fields::site_id);
}

} // namespace

std::optional<IssuedProtocol> issueProtocol(data::TDM &dm, ProtocolKind kind, const CompanyTexts &company, const QString &path,
                                            const QDateTime &now, const report::Progress &progress)
{
    // The register keeps whole seconds, as it shows them.
    const QDateTime at(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // Decided before the PDF is written, so the issue number and time can be printed in the short
    // protocol.
    const bool registered = registers(dm);
    std::optional<IssueNote> note;
    if (registered) {
        const logs::IssuesSoFar soFar = logs::issuesSoFar(dm.con, dm.dbHeader.value(schema::fields::site_id).toString(), kindName(kind));
        // The number follows those already registered for this log and kind: two earlier short
        // protocols make this the third, and first comes from the register.
        note = IssueNote{soFar.count + 1, at, soFar.first};
    }
    IssuedProtocol issued;
    if (kind == ProtocolKind::Short) {
        const ShortProtocolReport report(dm, company, note);
        // A write that returns false gives nullopt before anything is kept or registered.
        if (!report.writePdf(path, progress))
            return std::nullopt;
        issued.pageCount = report.layout().sheetCount();
        issued.lineCount = report.figures().lineCount;
    } else {
        const ProtocolReport report(dm, company);
        if (!report.writePdf(path, progress))
            return std::nullopt;
        issued.pageCount = report.layout().sheetCount();
        issued.lineCount = report.lineCount();
    }
    // A log without its program copy keeps the program it was just printed
    // with; a print that failed keeps nothing.
    logs::keepLogProgram(dm);
    // Without a register the result keeps its default number and an empty hash.
    if (!registered)
        return issued;
    try {
        // Hashes the file as written, so verifyProtocolFile can find this entry by the file's
        // bytes alone.
        issued.sha256 = common::fileSha256Hex(path);
        logs::appendIssue(dm, logs::NewIssue{kindName(kind), note->number, at, dm.dbHeader.text(schema::fields::created_by),
                                 QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), issued.pageCount, issued.sha256});
    } catch (const common::Error &e) {
        // The file is removed when the register refuses it, so no protocol remains that the
        // register cannot confirm.
        QFile::remove(path);
        throw common::Error(QStringLiteral("Das Protokoll wurde nicht ausgegeben, weil es nicht in die Liste der ausgegebenen Protokolle "
                                   "eingetragen werden konnte: %1").arg(e.text()));
    }
    // The number is set only once the entry has been stored.
    issued.number = note->number;
    return issued;
}

FileVerdict verifyProtocolFile(const db::Connection &con, const QString &path, const platform::RegionalSettings &rs)
{
    // Any change to the file gives another hash, which finds no register entry.
    const QString hash = common::fileSha256Hex(path);
    const std::optional<logs::RegisteredIssue> issue = logs::issueWithHash(con, hash);
    if (!issue)
        return {false, QStringLiteral("%1 ist kein vom Programm ausgegebenes Protokoll oder wurde danach verändert (SHA-256 %2).")
                           .arg(QDir::toNativeSeparators(path), hash)};
    // Shows the site name with its id in brackets, or the id alone when the name is empty.
    const QString log = issue->siteName.isEmpty() ? issue->siteId : QStringLiteral("%1 (%2)").arg(issue->siteName, issue->siteId);
    // A missing creator is shown as "-".
    return {true, QStringLiteral("%1 ist unverändert: %2, Ausgabe %3 vom %4 %5 der Aufzeichnung %6, erstellt durch %7, %8 Seiten.")
                      .arg(QDir::toNativeSeparators(path), issue->kind, QString::number(issue->number),
                           common::dateToText(issue->issued.date(), rs), common::timeToText(issue->issued.time(), rs), log,
                           issue->createdBy.isEmpty() ? QStringLiteral("-") : issue->createdBy,
                           QString::number(issue->pageCount))};
}

} // namespace core::protocol
