// Issuing a protocol: the PDF written whole, then entered in the register of issued protocols with its SHA-256.
#pragma once

#include "core/protocol/protocol_layout.h"
#include "core/report/pdf_writer.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {
class TDM;
} // namespace core::data

namespace core::protocol {

enum class ProtocolKind { Full, Short };

struct IssuedProtocol {
    int number = 0;     // 0: not registered (a log not yet stored, or a file that cannot keep the register)
    int pageCount = 0;
    int lineCount = 0;   // of the log, as printed
    QString sha256;
};

// Writes the protocol of the data module's current log (with the values
// pending in an edit) to path and registers it. A log without its program
// copy keeps the program it was printed with. The PDF is written under a temporary name
// and renamed once whole; its SHA-256 is taken from the file in place, then
// the register's row is stored. When that fails, the file is removed again
// and the failure thrown: no protocol is out that the register does not name,
// and the register names no file that was not written. None when the
// progress cancelled the writing (nothing written, nothing registered).
std::optional<IssuedProtocol> issueProtocol(data::TDM &dm, ProtocolKind kind, const CompanyTexts &company, const QString &path,
                                            const QDateTime &now, const report::Progress &progress = {});

// What the register says about a file: the issue it is, or why it is none.
struct FileVerdict {
    bool issued = false;   // the file is, byte for byte, one the program issued
    QString text;          // the user's message
};
FileVerdict verifyProtocolFile(const db::Connection &con, const QString &path, const platform::RegionalSettings &rs);

} // namespace core::protocol
