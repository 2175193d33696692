// Reading a server's address with libpq's own parser, and the TLS mode it is connected with.
#include "core/db/server_address.h"

#include <QStringList>
#include <libpq-fe.h>

namespace core::db {

ServerAddress parseServerAddress(const QString &address)
{
    ServerAddress parsed;
    char *error = nullptr;
    PQconninfoOption *options = PQconninfoParse(address.toUtf8().constData(), &error);
    PQfreemem(error);
    if (!options)
        return parsed;
    parsed.valid = true;
    // The option array ends at an entry with a null keyword; only options that carry a value are
    // kept, so libpq's unset defaults never enter the settings.
    for (PQconninfoOption *option = options; option->keyword; ++option) {
        if (option->val)
            parsed.settings.insert(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val));
    }
    PQconninfoFree(options);
    return parsed;
}

bool isKeyValueAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    // libpq takes a plain word as a database name; a key=value address starts with a keyword and '='.
    if (trimmed.isEmpty() || !trimmed.at(0).isLetter() || !trimmed.contains(QLatin1Char('='))
        || trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive))
        return false;
    // A plain word and a URI are already turned away above; libpq then rejects an unknown keyword
    // before '=', so "host=server dbname=x" is valid while "name=x" is not.
    return parseServerAddress(trimmed).valid;
}

bool reachesOverTcp(const ServerAddress &address)
{
    if (!address.settings.value(QStringLiteral("hostaddr")).isEmpty())
        return true;
    const QString hosts = address.settings.value(QStringLiteral("host"));
    if (hosts.isEmpty()) {
#ifdef Q_OS_WIN
        return true;   // libpq's default there is localhost over TCP
#else
        return false;  // the local socket
#endif
    }
    // libpq lists several hosts comma-separated; one entry not starting with '/' or '@' (a socket
    // path) makes the address TCP, so "/tmp,db1" gives true.
    for (const QString &host : hosts.split(QLatin1Char(','))) {
        if (!host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('@')))
            return true;
    }
    return false;
}

QString effectiveSslMode(const ServerAddress &address)
{
    const QString named = address.settings.value(QStringLiteral("sslmode"));
    if (!named.isEmpty())
        return named;
    // host=db without sslmode gives "verify-full"; host=/tmp without sslmode gives an empty
    // string.
    return reachesOverTcp(address) ? QStringLiteral("verify-full") : QString();
}

QString uncheckedSslMode(const QString &address)
{
    const ServerAddress parsed = parseServerAddress(address);
    // An unparsable or local address yields empty, so only TCP connections are ever reported as
    // unchecked.
    if (!parsed.valid || !reachesOverTcp(parsed))
        return {};
    const QString mode = effectiveSslMode(parsed);
    static const QStringList unchecked{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                       QStringLiteral("require")};
    // sslmode=require over TCP returns "require"; verify-ca and verify-full return empty.
    return unchecked.contains(mode) ? mode : QString();
}

} // namespace core::db
