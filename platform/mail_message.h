// A new message in the user's mail program with a file attached: Simple MAPI on Windows, xdg-email elsewhere.
#pragma once

#include <QString>

namespace platform {

// Opens a new message with subject and the file attached in the user's mail
// program, for the user to address and send. Windows: MAPISendMailW of
// MAPI32.DLL, loaded when asked (a PC without a mail program has none, or
// one without the call), with the program's own dialog. Elsewhere:
// "xdg-email --subject S --attach FILE", waited for at most 15 seconds (a
// mail program that takes longer is left running). Returns an empty text
// when the mail program took the message, else the German reason: no mail
// program, or what it answered. The user cancelling is no failure.
QString composeMail(const QString &subject, const QString &attachment);

} // namespace platform
