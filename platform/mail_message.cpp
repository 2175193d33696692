// The mail program's new message: MAPISendMailW through a dynamically loaded MAPI32.DLL, or xdg-email.
#include "platform/mail_message.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QProcess>
#endif

namespace platform {

namespace {

// Shared start of the no-mail-program messages; each use appends either a period or a
// parenthesised note naming what was missing.
const QString noMailProgram = QStringLiteral("Es ist kein E-Mail-Programm eingerichtet, das eine Nachricht mit Anhang anlegen kann");

} // namespace

#ifdef Q_OS_WIN

namespace {

// Simple MAPI's wide structures (mapi.h, Windows 8 and later), declared here
// because MinGW's header lacks them.
struct MapiFileDescW {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    PWSTR lpszPathName;
    PWSTR lpszFileName;
    PVOID lpFileType;
};
// Only declared, because recipients are never filled in and the message needs only pointers to
// this type.
struct MapiRecipDescW;
// The field order and types must match the DLL's own layout exactly, because the message is handed
// over by pointer.
struct MapiMessageW {
    ULONG ulReserved;
    PWSTR lpszSubject;
    PWSTR lpszNoteText;
    PWSTR lpszMessageType;
    PWSTR lpszDateReceived;
    PWSTR lpszConversationID;
    ULONG flFlags;
    MapiRecipDescW *lpOriginator;
    ULONG nRecipCount;
    MapiRecipDescW *lpRecips;
    ULONG nFileCount;
    MapiFileDescW *lpFiles;
};
using SendMailW = ULONG(WINAPI *)(ULONG_PTR session, ULONG_PTR window, MapiMessageW *message, ULONG flags, ULONG reserved);

// The logon flag lets the mail program ask for a profile or login itself, and the dialog flag
// shows the message to the user for addressing and sending.
constexpr ULONG mapiLogonUi = 0x1;
constexpr ULONG mapiDialog = 0x8;
constexpr ULONG successSuccess = 0;
// composeMail treats a user abort as success, so this code never reaches mapiReason.
constexpr ULONG mapiUserAbort = 1;

// Turns a Simple MAPI error code into the German reason returned to the caller; an unlisted code
// is named by number, e.g. 2 gives "… Simple-MAPI-Fehler 2.".
QString mapiReason(ULONG code)
{
    switch (code) {
    case 3:   // MAPI_E_LOGIN_FAILURE
        return QStringLiteral("Das E-Mail-Programm hat die Anmeldung abgelehnt.");
    case 5:   // MAPI_E_INSUFFICIENT_MEMORY
        return QStringLiteral("Dem E-Mail-Programm fehlt Speicher.");
    case 11:   // MAPI_E_ATTACHMENT_NOT_FOUND
    case 12:   // MAPI_E_ATTACHMENT_OPEN_FAILURE
        return QStringLiteral("Das E-Mail-Programm kann den Anhang nicht öffnen.");
    case 26:   // MAPI_E_NOT_SUPPORTED
        return noMailProgram + QLatin1Char('.');
    default:
        return QStringLiteral("Das E-Mail-Programm meldet den Simple-MAPI-Fehler %1.").arg(code);
    }
}

} // namespace

QString composeMail(const QString &subject, const QString &attachment)
{
    // Loaded for each message and freed again after the send.
    HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
    if (!mapi)
        return noMailProgram + QStringLiteral(" (MAPI32.DLL fehlt).");
    // A null entry point means this MAPI32.DLL lacks the wide call; the library is freed before
    // the reason is returned.
    const auto send = reinterpret_cast<SendMailW>(reinterpret_cast<void *>(GetProcAddress(mapi, "MAPISendMailW")));
    if (!send) {
        FreeLibrary(mapi);
        return noMailProgram + QStringLiteral(" (MAPISendMailW fehlt).");
    }
    // These strings must live until the send returns, since the structures hold only pointers into
    // their buffers; the path is absolute with native separators, and the name is what the message
    // shows for the attachment.
    std::wstring path = QDir::toNativeSeparators(QFileInfo(attachment).absoluteFilePath()).toStdWString();
    std::wstring name = QFileInfo(attachment).fileName().toStdWString();
    std::wstring title = subject.toStdWString();
    MapiFileDescW file{};
    // ULONG(-1) leaves the attachment's placement to the mail program instead of a position in the
    // note text.
    file.nPosition = ULONG(-1);
    file.lpszPathName = path.data();
    file.lpszFileName = name.data();
    // Zero-initialised, so there is no originator, no recipients and no text; the user addresses
    // the message in the dialog.
    MapiMessageW message{};
    message.lpszSubject = title.data();
    message.nFileCount = 1;
    message.lpFiles = &file;
    const ULONG code = send(0, 0, &message, mapiLogonUi | mapiDialog, 0);
    FreeLibrary(mapi);
    // A cancelled dialog also yields the empty text, so it is no failure.
    if (code == successSuccess || code == mapiUserAbort)
        return {};
    return mapiReason(code);
}

#else

QString composeMail(const QString &subject, const QString &attachment)
{
    // Made on the heap so that it can outlive this call when xdg-email runs past the wait.
    auto *process = new QProcess;
    process->start(QStringLiteral("xdg-email"),
                   {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), QFileInfo(attachment).absoluteFilePath()});
    if (!process->waitForStarted(5000)) {
        delete process;
        return noMailProgram + QStringLiteral(" (xdg-email fehlt).");
    }
    // After 15 seconds the process is left running and deletes itself once it finishes; the empty
    // text counts the message as taken.
    if (!process->waitForFinished(15000)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return {};
    }
    // A crash gives -1, so it falls through to the general message rather than the code 3 case.
    const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    // Read before the process is deleted; it becomes the reason whenever xdg-email said anything.
    const QString said = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
    delete process;
    if (code == 0)
        return {};
    // xdg-email: 3 no tool for the job, 4 the mail program failed.
    if (code == 3)
        return noMailProgram + QLatin1Char('.');
    // E.g. exit code 4 with nothing on standard error gives "… (xdg-email: Rückgabewert 4).".
    return QStringLiteral("Das E-Mail-Programm hat die Nachricht nicht angelegt (xdg-email: %1).")
        .arg(said.isEmpty() ? QStringLiteral("Rückgabewert %1").arg(code) : said);
}

#endif

} // namespace platform
