// A PostgreSQL server's address read as libpq reads it: a URI or key=value pairs, how it reaches the server and how TLS checks it.
#pragma once

#include <QMap>
#include <QString>

namespace core::db {

// The address's settings by libpq's keywords (host, hostaddr, sslmode, ...),
// those it names only; nothing when libpq does not read it as an address
// (a file's path, for instance).
struct ServerAddress {
    bool valid = false;
    QMap<QString, QString> settings;
};
ServerAddress parseServerAddress(const QString &address);

// A key=value address ("host=server dbname=tarvlogs"): every word before a
// '=' one of libpq's keywords. A file's path never is one.
bool isKeyValueAddress(const QString &address);

// The address reaches the server over the network (TCP), not through a
// local socket: a host name or IP address, or no host at all on Windows.
bool reachesOverTcp(const ServerAddress &address);

// The sslmode the program connects with: the one the address names, and for
// an address over TCP that names none "verify-full", so that the server's
// certificate is checked; empty for a local socket naming none.
QString effectiveSslMode(const ServerAddress &address);

// The sslmode when it leaves the server unchecked (disable, allow, prefer,
// require over TCP); empty when the connection is checked or local.
QString uncheckedSslMode(const QString &address);

} // namespace core::db
