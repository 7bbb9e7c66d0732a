// SPDX-License-Identifier: GPL-3.0-or-later
// The tab record of a work directory, read back by a later start from a folder that anything may
// write: any bytes are read without fault, and what is read holds positions 0-49, each once, in
// order, and reads the same again once written; tabs made from the input, their paths of any
// characters, are written and read back unchanged.
#include "workdir/TabRecord.h"

#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdint>

namespace {

using Fuzz::require;

void checkRead(const QByteArray &bytes)
{
    const std::optional<QList<TabRecordEntry>> tabs = parseTabRecord(bytes);
    if (!tabs)
        return;
    for (qsizetype i = 0; i < tabs->size(); ++i) {
        require(tabs->at(i).position >= 0 && tabs->at(i).position < maxTabs);
        require(i == 0 || tabs->at(i - 1).position < tabs->at(i).position);
    }
    require(parseTabRecord(tabRecordText(*tabs)) == tabs);
}

// Up to 50 tabs: a control byte each for the position's step, the state and the format, then a
// path of up to 31 bytes (none: untitled).
void checkWritten(Fuzz::Input input)
{
    QList<TabRecordEntry> tabs;
    int position = -1;
    while (!input.rest().isEmpty() && tabs.size() < maxTabs) {
        position += 1 + input.byte() % 3;
        if (position >= maxTabs)
            break;
        const std::uint8_t state = input.byte();
        std::optional<DiskFormat> format;
        if (state % 5 == 1)
            format = DiskFormat{};
        else if (state % 5 == 4)
            format = DiskFormat{DiskFormat::Encoding::Windows1250, false, LineBreak((state >> 3) % 3)};
        else if (state % 5 >= 2)
            format = DiskFormat{DiskFormat::Encoding::Utf8, bool(state & 4), LineBreak((state >> 3) % 3)};
        const QString path = QFile::decodeName(input.take(input.byte() % 32).toByteArray());
        tabs.append({position, path, format, bool(state & 0x40)});
    }
    require(parseTabRecord(tabRecordText(tabs)) == tabs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkRead(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    checkWritten(Fuzz::Input(data, size));
    return 0;
}
