// Telling a server's address from a file's path, showing either, and reading the choice of database beside the program.
#include "core/db/database_location.h"

#include "core/common/error.h"
#include "core/common/program_folder_files.h"
#include "core/db/server_address.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace core::db {

namespace {

// The settings file holds one line that matters; anything much larger is no such file.
constexpr qint64 kChoiceFileLimit = 64 * 1024;

const QString kServerKey = QStringLiteral("Server");

} // namespace

bool isServerLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) || isKeyValueAddress(location);
}

QString locationForDisplay(const QString &location)
{
    if (!isServerLocation(location))
        return QDir::toNativeSeparators(location);
    QString shown = location;
    if (isKeyValueAddress(location)) {
        // A value is a word, or text in single quotes in which a backslash escapes the next character.
        const QRegularExpression password(QStringLiteral("\\s*\\bpassword\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|\\S*)"),
                                          QRegularExpression::CaseInsensitiveOption);
        return shown.replace(password, QString()).trimmed();
    }
    // "user:password@" keeps the user; a "password=" parameter goes whole.
    // Made on each call: an address may be shown while the program ends, after function statics are gone.
    const QRegularExpression inAuthority(QStringLiteral("^([a-z]+://[^:/@?]*):[^@/?]*@"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression inQuery(QStringLiteral("([?&])password=[^&]*&?"), QRegularExpression::CaseInsensitiveOption);
    shown.replace(inAuthority, QStringLiteral("\\1@"));
    shown.replace(inQuery, QStringLiteral("\\1"));
    if (shown.endsWith(QLatin1Char('?')) || shown.endsWith(QLatin1Char('&')))
        shown.chop(1);
    return shown;
}

QString databaseChoiceFileName()
{
    return QStringLiteral("Datenbank.ini");
}

// The file is a plain INI file a person writes: "[Datenbank]" (or no section
// at all), comments after ';' or '#', and one line "Server=postgresql://...".
QString chosenDatabase(const QString &folder)
{
    const QString path = QDir(folder).filePath(databaseChoiceFileName());
    QFile file(path);
    if (!file.exists())
        return {};
    const QString shown = QDir::toNativeSeparators(path);
    if (!file.open(QIODevice::ReadOnly))
        throw common::Error(QStringLiteral("„%1“ lässt sich nicht lesen: %2").arg(shown, file.errorString()));
    if (file.size() > kChoiceFileLimit)
        throw common::Error(QStringLiteral("„%1“ ist zu groß für eine Einstellungsdatei.").arg(shown));
    QString server;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('[')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.first(eq).trimmed().compare(kServerKey, Qt::CaseInsensitive) == 0)
            server = line.mid(eq + 1).trimmed();
    }
    if (server.isEmpty())
        throw common::Error(QStringLiteral("„%1“ nennt keine Datenbank: erwartet wird eine Zeile „%2=postgresql://…“.").arg(shown, kServerKey));
    if (!isServerLocation(server))
        throw common::Error(QStringLiteral("„%1“ nennt „%2“; erwartet wird die Adresse eines Datenbankservers (postgresql://…).").arg(shown, server));
    return server;
}

QString defaultDatabase(const QString &folder)
{
    const QString server = chosenDatabase(folder);
    return server.isEmpty() ? folder + common::databaseFileName() : server;
}

} // namespace core::db
