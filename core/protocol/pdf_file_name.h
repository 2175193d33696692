// The file name the PDF export proposes for a protocol: its prefix ("Report - ") and the site name.
#pragma once

#include <QString>

namespace core::protocol {

// prefix + siteName + ".pdf" (prefix "Report - " for the protocol), made a name that every file system of the
// target takes: the characters that Windows or Linux refuse in a file name
// (\ / : * ? " < > | and control characters) become "-", and a long site name
// is cut so that the whole name stays within 255 bytes in UTF-8 (and so within
// 255 UTF-16 units), never inside a surrogate pair. An empty site name gives
// prefix + ".pdf" ("Report - .pdf").
QString proposedPdfFileName(const QString &prefix, const QString &siteName);

} // namespace core::protocol
