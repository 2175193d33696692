// Windows code pages: the system's ANSI code page, and text to and from the bytes of a code page.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// On Windows the system's ANSI code page (the 8-bit code page of files without
// a byte-order mark); elsewhere 1252, the code page of the German-language
// systems the heating units are used with.
int ansiCodePage();

// 1250 and 1252 are built in and convert alike on every system: every byte
// decodes, the bytes a code page leaves undefined to the control characters of
// the same number, so that decoding and encoding again gives the same bytes.
// 65001 is UTF-8. Other code pages go through the system on Windows and
// through Qt's converters by name elsewhere; a code page that neither knows is
// read and written as 1252.
QString decodeCodePage(QByteArrayView bytes, int codePage);

// A character outside the code page becomes "?" (one for a character outside
// the basic plane), as the Windows conversion without best-fit mapping writes it.
QByteArray encodeCodePage(const QString &text, int codePage);

} // namespace platform
