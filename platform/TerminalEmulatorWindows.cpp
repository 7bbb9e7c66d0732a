// SPDX-License-Identifier: GPL-3.0-or-later
// Windows runs console programs in console windows of their own: no terminal emulator is looked
// for, and the console's code page, not a locale, says how characters are shown.
#include "platform/Platform.h"

#include <QProcess>

#include <windows.h>

namespace Platform {

TerminalEmulator findTerminalEmulator(const QString &)
{
    return {};
}

QProcessEnvironment withUtf8Locale(QProcessEnvironment environment)
{
    return environment;
}

bool prepareConsoleWindow(QProcess &process)
{
    // QProcess would start it without a window, as for the compiler.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags = (arguments->flags & ~DWORD(CREATE_NO_WINDOW | DETACHED_PROCESS)) | CREATE_NEW_CONSOLE;
    });
    return true;
}

} // namespace Platform
