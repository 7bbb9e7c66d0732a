// SPDX-License-Identifier: GPL-3.0-or-later
// The editor commands the menus carry out, each as if its key had been typed.
#pragma once

enum class EditorCommand { ecUndo, ecRedo, ecCut, ecCopy, ecPaste, ecSelectAll };
