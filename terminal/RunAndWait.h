// SPDX-License-Identifier: GPL-3.0-or-later
// The run terminal's wait mode, `vornik --run-and-wait <program> [--report <file>]`: the program in
// the terminal that the run command opened, then the hold line, so that the window stays until Enter.
#pragma once

// Runs the program (its path as given, relative to the current folder and never searched for) in
// the current folder with this terminal's input and output, then prints the hold line and waits
// for Enter or the end of input. On a terminal that speaks UTF-8 the program gets a terminal of
// its own that speaks code page 852, relayed to this one in UTF-8; otherwise it runs on this
// terminal directly, its standard error passed on through this process. A runtime error that the
// program reports as it ends, or a crash by a signal, is said in Polish in the hold line
// (RunReport); reportFile, when given, receives that report (runReportText) as soon as the program
// is over. The files of a runtime error's backtrace are shown by the names of the names file
// beside the program (ShownNames::takeBeside), when there is one. Returns the program's exit code, 128 plus the number of the signal that ended it, or
// 127 when it could not be started.
int runAndWait(const char *program, const char *reportFile = nullptr);
