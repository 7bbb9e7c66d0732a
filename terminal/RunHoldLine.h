// The line that the run terminal shows when the program is over, while it waits for Enter. Each
// is UTF-8 and ends with the request to press Enter.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// "Program zakończył działanie (kod 3). …"
QByteArray exitedHoldLine(int exitCode);

// The signal by its name and the system's description: "… sygnałem SIGSEGV (Segmentation fault). …"
QByteArray signalledHoldLine(QByteArrayView signalName, QByteArrayView description);

// The program's path as given and the system's reason: "Nie można uruchomić programu …: …. …"
QByteArray notStartedHoldLine(QByteArrayView program, QByteArrayView reason);
