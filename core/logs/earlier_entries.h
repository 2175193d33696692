// What earlier protocols were filled in with: site names, addresses and authors, offered again while the user types.
#pragma once

#include <QString>
#include <QStringList>

namespace core::db {
class Connection;
} // namespace core::db

namespace core::logs {

// The distinct non-empty values of a LogHeader text field (site_name,
// site_address or created_by), in ascending order; at most limit of them.
QStringList earlierEntries(const db::Connection &con, const QString &field, int limit = 5000);

} // namespace core::logs
