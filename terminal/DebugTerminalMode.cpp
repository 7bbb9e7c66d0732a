// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/DebugTerminalMode.h"

#include "platform/Platform.h"
#include "terminal/CodePageRelay.h"

#include <QFile>

#include <cstdio>

namespace {

const char *failureText(Platform::DebugTerminalEnd::Failure failure)
{
    switch (failure) {
    case Platform::DebugTerminalEnd::Failure::Terminal:
        return "Nie można utworzyć terminala dla programu";
    case Platform::DebugTerminalEnd::Failure::EndPipe:
        return "Nie można utworzyć kanału zakończenia debugowania";
    case Platform::DebugTerminalEnd::Failure::Announce:
    case Platform::DebugTerminalEnd::Failure::None:
        break;
    }
    return "Nie można przekazać nazwy terminala";
}

} // namespace

int debugTerminal(const char *infoPath)
{
    const bool utf8 = Platform::terminalSpeaksUtf8();
    CodePageRelay relay(ShownNames::takeBeside(QFile::decodeName(infoPath)));
    const Platform::DebugTerminalEnd end =
        Platform::relayDebugTerminal(infoPath, utf8 ? relay.translated() : relay.unchanged());
    if (end.failure != Platform::DebugTerminalEnd::Failure::None) {
        std::fprintf(stderr, "%s: %s\n", failureText(end.failure), end.reason.constData());
        return 1;
    }
    if (!end.holdLine.isEmpty())
        Platform::holdTerminal(end.holdLine);
    return 0;
}
