// SPDX-License-Identifier: GPL-3.0-or-later
// The line that the run terminal shows when the program is over, while it waits for Enter. Each
// is UTF-8 and ends with the request to press Enter.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// "Program zakończył działanie (kod 3). …"
QByteArray exitedHoldLine(int exitCode);

// A runtime error or a crash said in a sentence: "Błąd wykonania 200: dzielenie przez zero (wiersz 5). …"
QByteArray errorHoldLine(const QString &sentence);

// The signal by its name and the system's description: "… sygnałem SIGSEGV (Segmentation fault). …"
QByteArray signalledHoldLine(QByteArrayView signalName, QByteArrayView description);

// The program's path as given and the system's reason: "Nie można uruchomić programu …: …. …"
QByteArray notStartedHoldLine(QByteArrayView program, QByteArrayView reason);

// The debugging terminal's, when Vornik or its debugging session is gone without a word.
QByteArray debuggingGoneHoldLine();
