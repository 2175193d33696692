// What a database holds, as lines of text read back through the data module: for comparing imports.
#pragma once

#include <QString>
#include <QStringList>

namespace testimport {

// For each LogHeader row in table order "H serial|start|program|status|end",
// followed by its lines "D date|time|set|boiler|message".
QStringList logSummary(const QString &dbPath);

} // namespace testimport
