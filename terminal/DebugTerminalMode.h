// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's debugging mode, `vornik --debug-terminal <file>`: a terminal for a program
// that the debugger starts, relayed as the wait mode relays its program, until Vornik ends the
// session with the hold line.
#pragma once

// Makes the program's pseudo-terminal and names it in the file at infoPath, with a pipe beside it
// (infoPath + ".end") that takes the hold line (Platform::endDebugTerminal). On a terminal that
// speaks UTF-8 the program's code page 852 is relayed in UTF-8; otherwise every byte as it is; a
// backtrace's files by the names of the names file beside infoPath (ShownNames::takeBeside).
// Then shows the hold line and waits for Enter, or ends at once on an empty one. Returns 0, or 1
// when the program's terminal cannot be made or named (said on standard error).
int debugTerminal(const char *infoPath);
