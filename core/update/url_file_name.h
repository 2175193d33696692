// The package file name taken from its address, and the rule that keeps it inside the program folder.
#pragma once

#include <QString>

namespace core::update {

// The part of the address behind its last "/", or the whole text when it holds none.
QString ExtractUrlFileName(const QString &AUrl);

// False for a name that could leave the folder it is written to: empty, ".",
// "..", or holding "/" or "\"; and for one holding ":", which Windows reads as
// a drive or as a stream inside another file.
bool isSafePackageFileName(const QString &fileName);

} // namespace core::update
