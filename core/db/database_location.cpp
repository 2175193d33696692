// Telling a server's address from a file's path, showing either, and reading the choice of database beside the program.
#include "core/db/database_location.h"

#include "core/common/error.h"
#include "core/common/program_folder_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace core {

namespace {

// The settings file holds one line that matters; anything much larger is no such file.
constexpr qint64 kChoiceFileLimit = 64 * 1024;

const QString kServerKey = QStringLiteral("Server");

} // namespace

bool isServerLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString locationForDisplay(const QString &location)
{
    if (!isServerLocation(location))
        return QDir::toNativeSeparators(location);
    QString shown = location;
    // "user:password@" keeps the user; a "password=" parameter goes whole.
    static const QRegularExpression inAuthority(QStringLiteral("^([a-z]+://[^:/@?]*):[^@/?]*@"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inQuery(QStringLiteral("([?&])password=[^&]*&?"), QRegularExpression::CaseInsensitiveOption);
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
        throw Error(QStringLiteral("„%1“ lässt sich nicht lesen: %2").arg(shown, file.errorString()));
    if (file.size() > kChoiceFileLimit)
        throw Error(QStringLiteral("„%1“ ist zu groß für eine Einstellungsdatei.").arg(shown));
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
        throw Error(QStringLiteral("„%1“ nennt keine Datenbank: erwartet wird eine Zeile „%2=postgresql://…“.").arg(shown, kServerKey));
    if (!isServerLocation(server))
        throw Error(QStringLiteral("„%1“ nennt „%2“; erwartet wird die Adresse eines Datenbankservers (postgresql://…).").arg(shown, server));
    return server;
}

QString defaultDatabase(const QString &folder)
{
    const QString server = chosenDatabase(folder);
    return server.isEmpty() ? folder + databaseFileName() : server;
}

} // namespace core
