// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal on Windows: Vornik's wait mode in a console window of its own, in code page
// 852, where the programs of Turbo Pascal's days speak the code page they were written for.
#include "platform/Platform.h"

#include "platform/HandleWindows.h"

#include <QFile>

#include <csignal>
#include <cstring>

using namespace WindowsPlatform;

namespace {

constexpr UINT consoleCodePage = 852;

// The wait mode's program has windows of its own (no console by birth): it takes one here, once.
void takeConsole()
{
    static bool taken = false;
    if (taken)
        return;
    taken = true;
    if (!::GetConsoleWindow())
        ::AllocConsole();
    ::SetConsoleCP(consoleCodePage);
    ::SetConsoleOutputCP(consoleCodePage);
    if (const QString title = qEnvironmentVariable("VORNIK_PROGRAM_TITLE"); !title.isEmpty())
        ::SetConsoleTitleW(title.toStdWString().c_str());
}

// The console itself, opened so that the program inherits it as its standard input or output.
Handle consoleHandle(const wchar_t *name)
{
    SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return Handle(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                OPEN_EXISTING, 0, nullptr));
}

void writeToConsole(const QString &text)
{
    const Handle output = consoleHandle(L"CONOUT$");
    const std::wstring wide = text.toStdWString();
    DWORD written = 0;
    ::WriteConsoleW(output.get(), wide.c_str(), DWORD(wide.size()), &written, nullptr);
}

// Ctrl+C and Ctrl+Break reach every process of the console: this one stays to hold the window,
// the program gets them as it would anywhere (ignoring them would pass down to it).
BOOL WINAPI keepOnInterrupt(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

struct Exception {
    DWORD status;
    int signal;
    const char *name;
    const char *description;
};

// The exceptions that end a program, told as the signals that end one on Linux.
constexpr Exception exceptions[] = {
    {0xC0000005, SIGSEGV, "SIGSEGV", "Access violation"},
    {0xC00000FD, SIGSEGV, "SIGSEGV", "Stack overflow"},
    {0xC000008E, SIGFPE, "SIGFPE", "Floating-point division by zero"},
    {0xC0000094, SIGFPE, "SIGFPE", "Integer division by zero"},
    {0xC0000095, SIGFPE, "SIGFPE", "Integer overflow"},
    {0xC000001D, SIGILL, "SIGILL", "Illegal instruction"},
    {0xC000013A, SIGINT, "SIGINT", "Interrupt (Ctrl+C)"},
    {0x40010004, SIGTERM, "SIGTERM", "Terminated"},
};

Platform::ProgramEnd programEnd(DWORD exitCode)
{
    using Kind = Platform::ProgramEnd::Kind;
    for (const Exception &exception : exceptions)
        if (exception.status == exitCode)
            return {Kind::Signalled, exception.signal, exception.name, exception.description};
    return {Kind::Exited, int(exitCode), {}, {}};
}

Platform::ProgramEnd notStarted(int error)
{
    return {Platform::ProgramEnd::Kind::NotStarted, error, {}, std::strerror(error)};
}

} // namespace

namespace Platform {

// The console speaks code page 852, never UTF-8: programs write their own bytes to it.
bool terminalSpeaksUtf8()
{
    takeConsole();
    return false;
}

ProgramEnd runOnTerminal(const char *program, const TerminalRelay *, const std::function<void(QByteArrayView)> &printed)
{
    takeConsole();
    ::SetConsoleCtrlHandler(keepOnInterrupt, TRUE);
    const Handle input = consoleHandle(L"CONIN$"), output = consoleHandle(L"CONOUT$");
    // The standard error passes through here, since a runtime error's report is printed there.
    SECURITY_ATTRIBUTES inherited {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return notStarted(lastErrno());
    const Handle errorsIn(readEnd);
    Handle errorsOut(writeEnd);
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    const std::wstring path = widePath(QFile::decodeName(program));
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.get();
    startup.hStdOutput = output.get();
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION started {};
    if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &started))
        return notStarted(lastErrno());
    const Handle process(started.hProcess), thread(started.hThread);
    errorsOut.reset();
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(errorsIn.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
        DWORD written = 0;
        ::WriteFile(output.get(), buffer, got, &written, nullptr);
        printed(QByteArrayView(buffer, got));
    }
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.get(), &exitCode);
    // What the program changed of the console's modes goes back as it was.
    ::SetConsoleCP(consoleCodePage);
    ::SetConsoleOutputCP(consoleCodePage);
    return programEnd(exitCode);
}

// Keys pressed while the program ran do not count.
void holdTerminal(QByteArrayView line)
{
    takeConsole();
    const Handle input = consoleHandle(L"CONIN$");
    ::FlushConsoleInputBuffer(input.get());
    DWORD mode = 0;
    if (::GetConsoleMode(input.get(), &mode))
        ::SetConsoleMode(input.get(), mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    writeToConsole(QLatin1Char('\n') + QString::fromUtf8(line.data(), line.size()));
    for (;;) {
        INPUT_RECORD record {};
        DWORD got = 0;
        if (!::ReadConsoleInputW(input.get(), &record, 1, &got) || got == 0)
            return;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown
            && record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN)
            return;
    }
}

} // namespace Platform
