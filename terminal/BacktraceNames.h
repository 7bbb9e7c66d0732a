// SPDX-License-Identifier: GPL-3.0-or-later
// A program's backtrace as the run terminal shows it: the files its frames name, shown by the
// names the student knows them by (ShownNames) in place of the work directory's.
#pragma once

#include "terminal/ShownNames.h"

#include <QByteArray>
#include <QByteArrayView>

// Takes what the program prints, in UTF-8 as the terminal shows it, one chunk at a time. Only the
// frames of a report that a runtime error or an unhandled exception begins are changed:
//   Runtime error 200 at $000000000042E0A9
//     $000000000042E0A9  DZIEL,  line 7 of folders/c40e06ed/dzielenie.pas
// Until that head has come, every byte passes at once; after it, a line that may still become a
// frame is held until its line break.
class BacktraceNames {
public:
    explicit BacktraceNames(ShownNames names) : m_names(std::move(names)) {}

    QByteArray convert(QByteArrayView chunk);

private:
    QByteArray shownLine(const QByteArray &line) const;

    ShownNames m_names;
    // The end of what came before the head was seen, for a head cut by a chunk's end.
    QByteArray m_seen;
    bool m_inReport = false;
    // The start of a line held back, or (m_passingLine) the rest of a line that is no frame.
    QByteArray m_held;
    bool m_passingLine = false;
};
