// How a profile (INI) file's lines name sections and keys, for its writer and its reader alike.
#pragma once

#include <QString>
#include <optional>

namespace core::programs {

// Names are matched as QString::compare without regard to case matches them:
// code point by code point, each case-folded. Equal names fold to equal text.
QString foldedName(const QString &name);
bool sameName(const QString &a, const QString &b);

// The section name of a header line "[name]"; empty optional for other lines.
std::optional<QString> sectionName(const QString &line);

// The key of a "key=value" line as the file spells it; comments (";") are no keys.
std::optional<QString> keyName(const QString &line);

// The value of a "key=value" line as a profile reader takes it: without the
// blanks around it, which the unit's reader drops as well.
QString valueAsRead(const QString &value);

} // namespace core::programs
