// Device log files for the import's tests: a file's text from its lines, and a header line and an end line to build on.
#pragma once

#include <QString>
#include <QStringList>

namespace testimport {

inline const QString header = QStringLiteral("SN-4711;24.05.2018;14:30;Estrich 7;Start");
inline const QString endLine = QStringLiteral("25.05.2018;08:00;Ende");

// The lines joined by CR LF, as the unit writes them.
inline QString logFile(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace testimport
