// Under Wine, stands in for a Linux tool of the build machine (as pdfinfo.exe it runs pdfinfo), so that tests read back what the Windows build wrote.
//
// Wine starts a Linux program from a Windows one but hands back no process
// to wait for, passes it no Windows pipe, and the program would see the
// test's Windows paths. So the tool gets Linux paths, a shell writes its
// output and then its exit code to temporary files, and this stand-in waits
// for the code, passes the output on and ends with the code.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using UnixFileName = char *(CDECL *)(LPCWSTR);

UnixFileName unixFileNameFunction()
{
    const FARPROC function = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void *>(function));
}

std::wstring widened(const char *text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), size);
    return wide;
}

// A drive path ("C:/x", "Z:\x") as the Linux tool must see it; other arguments as they are.
std::wstring forLinux(const std::wstring &argument, UnixFileName unixFileName)
{
    const bool drivePath = argument.size() > 2 && iswalpha(argument[0]) && argument[1] == L':'
                           && (argument[2] == L'\\' || argument[2] == L'/');
    if (!drivePath)
        return argument;
    char *unix = unixFileName(argument.c_str());
    if (!unix)
        return argument;
    std::wstring converted = widened(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return converted;
}

// One argument of a command line as Windows (and Wine, splitting it for a Linux program) reads it back.
std::wstring quoted(const std::wstring &argument)
{
    std::wstring result = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(backslashes * 2, L'\\');
    return result + L"\"";
}

std::string contents(const std::wstring &path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void passOn(const std::wstring &path, HANDLE target)
{
    const std::string bytes = contents(path);
    DWORD written = 0;
    for (size_t done = 0; done < bytes.size(); done += written) {
        if (!WriteFile(target, bytes.data() + done, DWORD(bytes.size() - done), &written, nullptr))
            return;
    }
}

std::wstring ownToolName()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, length);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

} // namespace

int main()
{
    const UnixFileName unixFileName = unixFileNameFunction();
    if (!unixFileName) {
        fwprintf(stderr, L"%ls stands in for a Linux tool under Wine only\n", ownToolName().c_str());
        return 127;
    }

    wchar_t folder[MAX_PATH];
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"ht", 0, base);
    const std::wstring output = std::wstring(base) + L".out";
    const std::wstring errors = std::wstring(base) + L".err";
    const std::wstring code = std::wstring(base) + L".code";

    // The code goes to a file of its own first, so that it is read only when complete.
    std::wstring commandLine =
        L"/bin/sh -c "
        + quoted(L"code=$1 out=$2 err=$3; shift 3; \"$@\" >\"$out\" 2>\"$err\"; echo $? >\"$code.part\"; mv \"$code.part\" \"$code\"")
        + L" sh";
    for (const std::wstring &file : {code, output, errors})
        commandLine += L" " + quoted(forLinux(file, unixFileName));
    commandLine += L" " + quoted(ownToolName());
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        commandLine += L" " + quoted(forLinux(arguments[i], unixFileName));
    LocalFree(arguments);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    if (!CreateProcessW(L"Z:\\bin\\sh", writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        fwprintf(stderr, L"cannot start /bin/sh (error %lu)\n", GetLastError());
        return 127;
    }

    // As long as a test waits for a tool: two minutes.
    for (int waited = 0; waited < 120000; waited += 10) {
        const std::string text = contents(code);
        if (!text.empty()) {
            passOn(output, GetStdHandle(STD_OUTPUT_HANDLE));
            passOn(errors, GetStdHandle(STD_ERROR_HANDLE));
            for (const std::wstring &file : {code, output, errors, std::wstring(base)})
                DeleteFileW(file.c_str());
            return atoi(text.c_str());
        }
        Sleep(10);
    }
    fwprintf(stderr, L"%ls did not end within two minutes\n", ownToolName().c_str());
    return 127;
}
