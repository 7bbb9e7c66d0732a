// SPDX-License-Identifier: GPL-3.0-or-later
// Text compared as a student types it: letter case and Polish letters' marks do not count.
#pragma once

#include <QString>

// "ŻÓŁW" and "zolw" give "zolw": case folded, marks dropped, ł read as l.
QString foldedText(const QString &text);
