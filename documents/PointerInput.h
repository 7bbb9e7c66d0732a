// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic mouse input that the tab strip's middle click sends before it closes the active tab.
#pragma once

// Posts a right-button press and release to the widget under the pointer, if there is one.
void postRightClickUnderPointer();
