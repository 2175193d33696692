// The register of issued protocols (ProtocolIssues): the issues of a log so far, and an issue found by its file's hash.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::data {
class TDM;
} // namespace core::data

namespace core::logs {

// The kinds of protocol, as the register names them.
inline const QString fullProtocolKind = QStringLiteral("Protokoll");
inline const QString shortProtocolKind = QStringLiteral("Kurzprotokoll");

// How often a protocol of this kind was issued for the log, and when first.
struct IssuesSoFar {
    int count = 0;
    QDateTime first;   // invalid when none
};
IssuesSoFar issuesSoFar(const db::Connection &con, const QString &siteId, const QString &kind);

// A protocol to enter into the register for the data module's current log.
struct NewIssue {
    QString kind;
    int number = 0;
    QDateTime issued;
    QString createdBy;
    QString fileName;
    int pageCount = 0;
    QString sha256;
};
// Appends its row through dm.dbIssues, one row written on its own: there or not.
void appendIssue(data::TDM &dm, const NewIssue &issue);

// An issued protocol as the register holds it, with the name of its log.
struct RegisteredIssue {
    QString siteId;
    QString siteName;   // empty when the log was deleted since
    QString kind;
    int number = 0;
    QDateTime issued;
    QString createdBy;
    QString fileName;
    int pageCount = 0;
};
// The issue whose file has this SHA-256 (64 lower-case hex digits); the first
// one when the same file was registered twice.
std::optional<RegisteredIssue> issueWithHash(const db::Connection &con, const QString &sha256);

} // namespace core::logs
