// SPDX-License-Identifier: GPL-3.0-or-later
// What a program printed as it ended, read for its runtime error, and the wait mode's report file
// that Vornik reads from the work directory: any bytes are read without fault; an error found has
// the exit code as its number (217 for an exception) and a line above 0; every report reads back
// as it was written.
#include "fuzz/FuzzSupport.h"
#include "terminal/RunReport.h"
#include "terminal/RuntimeError.h"

#include <cstdint>

namespace {

using Fuzz::require;

// Pieces of what Free Pascal prints, so that short inputs reach the reports and their frames.
const QStringList printed = {"Runtime error ", "An unhandled exception occurred at $", "\n", "\r\n", "  $",
                             "4011B2", " ", "  main,  line ", " of ", "source.pas", "mojmodul.pas", ": ",
                             "EDivByZero", "EInOutError", "File not found", "200", "2", "217", "0", "x", ","};

void checkOutput(Fuzz::Input input)
{
    const int exitCode = input.byte();
    const QByteArray output = Fuzz::fromAlphabet(input.rest(), printed).toLatin1();
    for (const QByteArray &bytes : {output, input.rest().toByteArray()}) {
        const std::optional<RuntimeError> error = runtimeErrorIn(bytes, exitCode);
        if (!error)
            continue;
        require(error->code == exitCode);
        require(error->exceptionClass.isEmpty() || error->code == 217);
        require(!error->place || (error->place->line > 0 && !error->place->file.isEmpty()));
        const RunReport report = exitReport(bytes, exitCode);
        require(report.sentence.isEmpty() == !runtimeErrorSentence(*error).has_value());
        require(readRunReport(runReportText(report)) == report);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const RunReport read = readRunReport(bytes);
    require(readRunReport(runReportText(read)) == read);
    checkOutput(Fuzz::Input(data, size));
    return 0;
}
