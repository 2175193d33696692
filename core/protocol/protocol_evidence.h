// What ties a short protocol to its log on the cover: which issue it is, and the device file it was made from.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace core::data {
class TDM;
} // namespace core::data

namespace core::protocol {

// The issue a protocol is about to become: its number among the log's
// protocols of its kind, its time, and when the first was issued.
struct IssueNote {
    int number = 1;
    QDateTime issued;
    QDateTime first;   // invalid for the first issue
};

// The cover's evidence lines, as printed; an empty text is left out.
struct ProtocolEvidence {
    QString issue;      // "Ausgabe N vom …"
    QString reprint;    // "Nachdruck; erste Ausgabe am …", from the second issue on
    QString original;   // the device file's name and the first 16 hex digits of its SHA-256, or "Originaldatei nicht gespeichert"
};

// The evidence of the data module's current log for the issue (none: a
// protocol that is not registered, which names no issue).
ProtocolEvidence protocolEvidence(const data::TDM &dm, const std::optional<IssueNote> &issue);

} // namespace core::protocol
