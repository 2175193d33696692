// Decoding of text in the system's ANSI code page (the 8-bit code page of files without a byte-order mark).
#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// On Windows the system's ANSI code page; elsewhere Windows-1252, the code page
// of the German-language systems the heating units are used with. Every byte decodes.
QString decodeAnsiCodePage(QByteArrayView bytes);

} // namespace platform
