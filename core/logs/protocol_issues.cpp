// The register's queries: counted per log and kind, and looked up by a file's hash.
#include "core/logs/protocol_issues.h"

#include "core/common/record_id.h"
#include "core/db/connection.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/db/stored_value.h"

namespace core {

void appendIssue(TDM &dm, const NewIssue &issue)
{
    TableObject &issues = dm.dbIssues;
    QList<QVariant> row(issues.fields().size());
    const auto set = [&](const QString &field, const QVariant &value) { row[issues.requiredFieldIndex(field)] = value; };
    set(fields::issue_id, newRecordId());
    set(fields::site_id, dm.dbHeader.value(fields::site_id));
    set(fields::issue_kind, issue.kind);
    set(fields::issue_number, issue.number);
    set(fields::issue_date, issue.issued.date());
    set(fields::issue_time, issue.issued.time());
    set(fields::created_by, issue.createdBy.isEmpty() ? QVariant() : QVariant(issue.createdBy));
    set(fields::file_name, issue.fileName);
    set(fields::page_count, issue.pageCount);
    set(fields::sha256, issue.sha256);
    issues.appendRecord(row);
}

IssuesSoFar issuesSoFar(const Connection &con, const QString &siteId, const QString &kind)
{
    Statement count(con, QStringLiteral("SELECT count(*) FROM ProtocolIssues WHERE site_id = ?1 AND issue_kind = ?2"));
    count.bind(1, siteId);
    count.bind(2, kind);
    count.step();
    IssuesSoFar result{int(count.integer(0)), {}};
    Statement first(con, QStringLiteral("SELECT issue_date, issue_time FROM ProtocolIssues WHERE site_id = ?1 AND issue_kind = ?2"
                                        " ORDER BY issue_number LIMIT 1"));
    first.bind(1, siteId);
    first.bind(2, kind);
    if (first.step())
        result.first = QDateTime(readStoredDate(first, 0), readStoredTime(first, 1));
    return result;
}

std::optional<RegisteredIssue> issueWithHash(const Connection &con, const QString &sha256)
{
    Statement find(con, QStringLiteral(
        "SELECT i.site_id, h.site_name, i.issue_kind, i.issue_number, i.issue_date, i.issue_time, i.created_by,"
        " i.file_name, i.page_count FROM ProtocolIssues i LEFT JOIN LogHeader h ON h.site_id = i.site_id"
        " WHERE i.sha256 = ?1 ORDER BY i.issue_date, i.issue_time LIMIT 1"));
    find.bind(1, sha256);
    if (!find.step())
        return std::nullopt;
    return RegisteredIssue{find.text(0), find.text(1), find.text(2), int(find.integer(3)),
                           QDateTime(readStoredDate(find, 4), readStoredTime(find, 5)), find.text(6), find.text(7),
                           int(find.integer(8))};
}

} // namespace core
