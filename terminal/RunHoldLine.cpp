// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the run terminal's last line.
#include "terminal/RunHoldLine.h"

#include <QString>

namespace {

// Builds the closing line for each way a run can end; every public function words its outcome and
// passes it through withEnterRequest, which adds the request and encodes the line as UTF-8.
QByteArray withEnterRequest(const QString &outcome)
{
    return (outcome + QStringLiteral(" Naciśnij Enter, aby zamknąć okno.")).toUtf8();
}

} // namespace

QByteArray exitedHoldLine(int exitCode)
{
    return withEnterRequest(QStringLiteral("Program zakończył działanie (kod %1).").arg(exitCode));
}

QByteArray errorHoldLine(const QString &sentence)
{
    // The sentence must bring its own full stop, as just a space and the request follow it.
    return withEnterRequest(sentence);
}

QByteArray signalledHoldLine(QByteArrayView signalName, QByteArrayView description)
{
    return withEnterRequest(QStringLiteral("Program został przerwany sygnałem %1 (%2).")
                                .arg(QString::fromUtf8(signalName), QString::fromLocal8Bit(description)));
}

QByteArray notStartedHoldLine(QByteArrayView program, QByteArrayView reason)
{
    // Path and reason are in the locale's encoding, hence fromLocal8Bit. Both go into one arg
    // call, so a "%2" inside the path is not taken for a placeholder.
    return withEnterRequest(QStringLiteral("Nie można uruchomić programu %1: %2.")
                                .arg(QString::fromLocal8Bit(program), QString::fromLocal8Bit(reason)));
}

QByteArray debuggingGoneHoldLine()
{
    return withEnterRequest(QStringLiteral("Debugowanie zostało przerwane: Vornik lub jego sesja debugowania już nie działa."));
}
