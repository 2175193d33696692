// The user's message for a damaged database file: the problems found, the newest backup and how to put it back.
#pragma once

#include <QString>

namespace core::localfile {

QString damagedFileMessage(const QString &databasePath, const QString &problems);

// The message for damage in indexes alone: the rows are whole, and the repair
// that keeps them ("tarvlog repair") is offered.
QString indexDamageMessage(const QString &databasePath, const QString &problems);

} // namespace core::localfile
