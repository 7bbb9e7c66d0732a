// SPDX-License-Identifier: GPL-3.0-or-later
// Windows of other programs on the desktop, such as the run terminal's.
#pragma once

#include <QtGlobal>

namespace Platform {

// Asks the window manager to activate (raise and give the keyboard to) another program's window,
// by the id the desktop knows it by (X11's, as a terminal gives it in WINDOWID). False where the
// desktop takes no such request (Wayland, no display) or the id is 0.
bool activateForeignWindow(quint64 windowId);

} // namespace Platform
