// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the built program folder that stands on its own: for a test that runs the program as
// another user, who may not reach the build folder (a clone under /root, mode 0700).
#pragma once

#include <QString>

// Lays out at folder (which must exist) what the built program folder holds, but config.cfg:
// each file as a second name of the built one or a copy (Platform::linkOrCopyFile), each symbolic
// link (the kit's links to the system's units) as a link to the same place, each folder made
// anew. Stops the test program when any of it fails.
void copyBuiltProgramFolder(const QString &folder);
