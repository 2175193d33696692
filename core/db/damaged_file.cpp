// The first sentence of every message about a damaged database file.
#include "core/db/damaged_file.h"

#include <QDir>
#include <QRegularExpression>

namespace core::db {

QString damagedFileText(const QString &path, const QString &problems)
{
    static const QRegularExpression heading(QStringLiteral("\\*\\*\\* in database \\w+ \\*\\*\\*\\s*"));
    return QStringLiteral("Die Datenbankdatei „%1“ ist beschädigt: %2.").arg(QDir::toNativeSeparators(path), QString(problems).remove(heading));
}

} // namespace core::db
