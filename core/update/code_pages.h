// Decoding of Windows code-page bytes, for the RTF reader.
#pragma once

#include <QByteArray>
#include <QString>

namespace core::update {

// Bytes of a Windows code page (1250, 1252 built in; others as far as Qt knows
// them, else 1252) as text.
QString decodeCodePage(const QByteArray &bytes, int codePage);

// The code page of an RTF font character set (\fcharsetN); the document's own
// code page for the default set and for sets without one.
int codePageOfCharset(int charset, int documentCodePage);

} // namespace core::update
