// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ForeignWindow.h"

#include <windows.h>

namespace Platform {

// Brings the window forward directly; a handle no longer valid, or a refusal by Windows, gives
// false.
bool activateForeignWindow(quint64 windowId)
{
    const HWND window = reinterpret_cast<HWND>(windowId);
    return windowId != 0 && ::IsWindow(window) && ::SetForegroundWindow(window);
}

} // namespace Platform
