// The ANSI code page: the system's conversion on Windows, Windows-1252 through Qt elsewhere.
#include "platform/ansi_code_page.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QStringDecoder>
#endif

namespace platform {

QString decodeAnsiCodePage(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
#ifdef Q_OS_WIN
    QString text;
    const auto size = int(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    text.resize(length);
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()), length);
    return text;
#else
    // Qt knows Windows-1252 through ICU; like Windows it decodes the five
    // undefined bytes (81, 8D, 8F, 90, 9D) to the control characters of the same number.
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
#endif
}

} // namespace platform
