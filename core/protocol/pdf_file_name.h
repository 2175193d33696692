// The file name the PDF export proposes for a protocol: "Report - " and the site name.
#pragma once

#include <QString>

namespace core::protocol {

// "Report - " + siteName + ".pdf", made a name that every file system of the
// target takes: the characters that Windows or Linux refuse in a file name
// (\ / : * ? " < > | and control characters) become "-", and a long site name
// is cut so that the whole name stays within 255 bytes in UTF-8 (and so within
// 255 UTF-16 units), never inside a surrogate pair. An empty site name gives
// "Report - .pdf".
QString proposedPdfFileName(const QString &siteName);

} // namespace core::protocol
