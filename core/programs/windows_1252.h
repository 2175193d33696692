// Windows-1252, the 8-bit code page of a device program file that the program creates.
#pragma once

#include <QByteArray>
#include <QString>

namespace core {

// Every byte decodes; the five bytes that the code page leaves undefined
// (81, 8D, 8F, 90, 9D) map to the control characters of the same number, so
// that decoding and encoding again gives the same bytes.
QString fromWindows1252(const QByteArray &bytes);

// Characters outside the code page become "?", as the Windows conversion
// without best-fit mapping writes them.
QByteArray toWindows1252(const QString &text);

} // namespace core
