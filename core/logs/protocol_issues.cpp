// The register's queries: counted per log and kind, and looked up by a file's hash.
#include "core/logs/protocol_issues.h"

#include "core/common/record_id.h"
#include "core/db/connection.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/db/stored_value.h"

namespace core::logs {

// Columns are set by name, so the table's column order does not matter. Each call takes a new
// record id, and site_id comes from the current header row.
void appendIssue(data::TDM &dm, const NewIssue &issue)
{
    data::TableObject &issues = dm.dbIssues;
    QList<QVariant> row(issues.fields().size());
    const auto set = [&](const QString &field, const QVariant &value) { row[issues.requiredFieldIndex(field)] = value; };
    set(schema::fields::issue_id, common::newRecordId());
    set(schema::fields::site_id, dm.dbHeader.value(schema::fields::site_id));
    set(schema::fields::issue_kind, issue.kind);
    set(schema::fields::issue_number, issue.number);
    set(schema::fields::issue_date, issue.issued.date());
    set(schema::fields::issue_time, issue.issued.time());
    set(schema::fields::created_by, issue.createdBy.isEmpty() ? QVariant() : QVariant(issue.createdBy));
    set(schema::fields::file_name, issue.fileName);
    set(schema::fields::page_count, issue.pageCount);
    set(schema::fields::sha256, issue.sha256);
    issues.appendRecord(row);
}

IssuesSoFar issuesSoFar(const db::Connection &con, const QString &siteId, const QString &kind)
{
    db::Statement count(con, QStringLiteral("SELECT count(*) FROM ProtocolIssues WHERE site_id = ?1 AND issue_kind = ?2"));
    count.bind(1, siteId);
    count.bind(2, kind);
    // count(*) always yields one row, so the result of step is not checked.
    count.step();
    IssuesSoFar result{int(count.integer(0)), {}};
    // The first issue is the one with the lowest issue_number, not the earliest date. Without any
    // row, result.first stays an invalid QDateTime.
    db::Statement first(con, QStringLiteral("SELECT issue_date, issue_time FROM ProtocolIssues WHERE site_id = ?1 AND issue_kind = ?2"
                                        " ORDER BY issue_number LIMIT 1"));
    first.bind(1, siteId);
    first.bind(2, kind);
    if (first.step())
        result.first = QDateTime(db::readStoredDate(first, 0), db::readStoredTime(first, 1));
    return result;
}

std::optional<RegisteredIssue> issueWithHash(const db::Connection &con, const QString &sha256)
{
    // The LEFT JOIN keeps issues whose header is gone. Ordering by date and time picks the
    // earliest registration when one hash was registered more than once.
    db::Statement find(con, QStringLiteral(
        "SELECT i.site_id, h.site_name, i.issue_kind, i.issue_number, i.issue_date, i.issue_time, i.created_by,"
        " i.file_name, i.page_count FROM ProtocolIssues i LEFT JOIN LogHeader h ON h.site_id = i.site_id"
        " WHERE i.sha256 = ?1 ORDER BY i.issue_date, i.issue_time LIMIT 1"));
    find.bind(1, sha256);
    if (!find.step())
        return std::nullopt;
    // Columns 0 to 8 fill the struct's fields in their declared order.
    return RegisteredIssue{find.text(0), find.text(1), find.text(2), int(find.integer(3)),
                           QDateTime(db::readStoredDate(find, 4), db::readStoredTime(find, 5)), find.text(6), find.text(7),
                           int(find.integer(8))};
}

} // namespace core::logs
