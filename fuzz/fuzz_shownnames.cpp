// SPDX-License-Identifier: GPL-3.0-or-later
// The names a compile's files are shown by, on any input: a names file of any bytes reads the same
// once written again, and a program's output relayed in chunks, cut anywhere, is shown as the
// whole output is, unchanged unless it holds a runtime error's head.
#include "terminal/BacktraceNames.h"
#include "terminal/ShownNames.h"

#include "fuzz/FuzzSupport.h"

#include <QList>

#include <algorithm>
#include <cstdint>

namespace {

using Fuzz::require;

ShownNames exampleNames()
{
    ShownNames names(QStringLiteral("/tmp/vornik-AbC123"));
    names.add(QStringLiteral("source.pas"), QStringLiteral("zadanie.pas"), QStringLiteral("/home/ala/zadanie.pas"));
    names.add(QStringLiteral("folders/c40e/"), QStringLiteral("/home/ala/"));
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const bool asNamesFile = input.byte() % 2 == 0;
    if (asNamesFile) {
        const ShownNames names = ShownNames::read(input.rest());
        require(ShownNames::read(names.text()) == names);
        names.shown(QString::fromUtf8(input.rest()));
        return 0;
    }
    const int cutCount = input.byte() % 8;
    const QByteArrayView cutBytes = input.take(cutCount);
    const QByteArray output = Fuzz::fromAlphabet(input.rest(), {"Runtime error ", "An unhandled exception occurred at $",
                                                                "  $", "0042AF", "  main,  line ", "5", " of ",
                                                                "source.pas", "folders/c40e/", "x.pas", "\r\n", "\n",
                                                                " ", "ż"})
                                  .toUtf8();
    QList<qsizetype> cuts;
    for (const char cut : cutBytes)
        cuts.append(uchar(cut) % (output.size() + 1));
    std::sort(cuts.begin(), cuts.end());

    const QByteArray whole = BacktraceNames(exampleNames()).convert(output);
    BacktraceNames relay(exampleNames());
    QByteArray chunked;
    qsizetype done = 0;
    for (const qsizetype cut : cuts) {
        chunked += relay.convert(QByteArrayView(output).sliced(done, cut - done));
        done = cut;
    }
    chunked += relay.convert(QByteArrayView(output).sliced(done));
    require(chunked == whole);
    if (!output.contains("Runtime error ") && !output.contains("An unhandled exception occurred at $"))
        require(whole == output);
    return 0;
}
