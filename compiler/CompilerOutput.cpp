// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompilerOutput.h"

#include "compiler/PolishCompilerWords.h"
#include "text/CodePage.h"
#include "text/Utf8Text.h"

// Turns a finished run into the pane's text: a failed start is told first, then whatever was
// written, and only a silent run is judged by its crash flag and exit code. The bytes are decoded
// before the driver's line is removed and the wording made Polish, since both steps work on text.
QString decodeCompilerOutput(const QByteArray &output)
{
    QString text;
    text.reserve(output.size());
    qsizetype validFrom = 0;
    for (qsizetype at = 0; at < output.size();) {
        if (const qsizetype length = utf8SequenceLength(output, at)) {
            at += length;
            continue;
        }
        // For bytes 61 88 62, "a" is flushed at 88, which becomes "ł"; validFrom is then 2, and
        // "b" follows after the loop.
        text += QString::fromUtf8(output.constData() + validFrom, at - validFrom);
        text += QChar(dos852ToUnicode(uchar(output[at])));
        validFrom = ++at;
    }
    return text + QString::fromUtf8(output.constData() + validFrom, output.size() - validFrom);
}

QString compilerOutputText(const ConsoleCommandResult &result, const CompilerOutputWording &wording)
{
    if (result.failedToStart)
        return QStringLiteral("Nie można uruchomić kompilatora: %1").arg(result.startError);
    if (!result.output.isEmpty()) {
        const QString shown = withoutDriverExitLine(decodeCompilerOutput(result.output));
        return wording.polish ? polishCompilerWords(shown, wording.programText, wording.mode) : shown;
    }
    // Asked before the exit code, which means nothing after a crash.
    if (result.crashed)
        return QStringLiteral("Kompilator przerwał pracę i nie wypisał żadnego komunikatu.");
    if (result.exitCode != 0)
        return QStringLiteral("Kompilator zakończył pracę z kodem %1 i nie wypisał żadnego komunikatu.")
            .arg(result.exitCode);
    return {};
}
