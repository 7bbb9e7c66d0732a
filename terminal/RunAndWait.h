// The run terminal's wait mode, `vornik --run-and-wait <program>`: the program in the terminal that
// the run command opened, then the hold line, so that the window stays until Enter.
#pragma once

// Runs the program (its path as given, relative to the current folder and never searched for) in
// the current folder with this terminal's input and output, then prints the hold line and waits
// for Enter or the end of input. On a terminal that speaks UTF-8 the program gets a terminal of
// its own that speaks code page 852, relayed to this one in UTF-8; otherwise it runs on this
// terminal directly. Returns the program's exit code, 128 plus the number of the signal that ended
// it, or 127 when it could not be started.
int runAndWait(const char *program);
