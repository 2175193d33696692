// Record identifiers: a fresh GUID as lower-case text without braces (36 characters).
#pragma once

#include <QString>

namespace core::common {

QString newRecordId();

} // namespace core::common
