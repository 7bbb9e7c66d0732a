// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: writes the kit's Polish message file from our own Polish texts and Free Pascal's
// English and Polish ones.
#include "compiler/CompilerMessageFile.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace {

// Exits the process with status 1 if the file won't open, so main needs no check of its own.
QByteArray readWhole(const char *path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", path, qPrintable(file.errorString()));
        std::exit(1);
    }
    return file.readAll();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fputs("usage: vornik_message_file <errore.msg> <errorpl.msg> <output> [our .msg files]\n", stderr);
        return 2;
    }
    const QByteArray english = readWhole(argv[1]);
    const QByteArray polish = readWhole(argv[2]);
    QByteArray ours;
    for (int at = 4; at < argc; ++at)
        ours += readWhole(argv[at]) + '\n';
    QSaveFile output(QFile::decodeName(argv[3]));
    if (!output.open(QIODevice::WriteOnly) || output.write(polishMessageFile(english, polish, ours)) < 0 || !output.commit()) {
        std::fprintf(stderr, "%s: %s\n", argv[3], qPrintable(output.errorString()));
        return 1;
    }
    return 0;
}
