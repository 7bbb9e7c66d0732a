// SPDX-License-Identifier: GPL-3.0-or-later
// The GDB/MI reader, fed whatever a debugger might print: any bytes read as one line are read
// without fault, and a record read and printed again reads as the same tree; records built from
// the input, with names, texts and nesting of any kind, print to one line that reads back equal.
#include "debugger/MiRecord.h"

#include "fuzz/FuzzSupport.h"

#include <cstdint>

namespace {

using Fuzz::require;

void checkRead(QByteArrayView line)
{
    const std::optional<MiRecord> record = parseMiRecord(line);
    if (!record)
        return;
    const QByteArray printed = printMiRecord(*record);
    require(parseMiRecord(printed) == record);
}

// A name the grammar allows: bytes that stop no word, at least one.
QByteArray nameFrom(Fuzz::Input &input)
{
    QByteArray name;
    const int length = 1 + input.byte() % 6;
    for (int i = 0; i < length; ++i) {
        char c = char(input.byte());
        if (c == ',' || c == '=' || c == '{' || c == '}' || c == '[' || c == ']' || c == '"' || c == '\0'
            || c == '\r' || c == '\n')
            c = 'a' + char(uchar(c) % 26);
        name += c;
    }
    return name;
}

MiValue valueFrom(Fuzz::Input &input, int depth)
{
    MiValue value;
    const std::uint8_t shape = input.byte();
    if (depth > 6 || shape % 3 == 0) {
        value.text = input.take(input.byte() % 12).toByteArray();
        return value;
    }
    value.kind = shape % 3 == 1 ? MiValue::Kind::Tuple : MiValue::Kind::List;
    const bool named = value.kind == MiValue::Kind::Tuple || (shape & 4);
    const int count = input.byte() % 4;
    for (int i = 0; i < count && !input.rest().isEmpty(); ++i)
        value.children.push_back({named ? nameFrom(input) : QByteArray(), valueFrom(input, depth + 1)});
    return value;
}

void checkBuilt(Fuzz::Input input)
{
    MiRecord record;
    const std::uint8_t kind = input.byte();
    record.kind = MiRecord::Kind(kind % 8);
    switch (record.kind) {
    case MiRecord::Kind::Prompt:
        break;
    case MiRecord::Kind::Console:
    case MiRecord::Kind::Target:
    case MiRecord::Kind::Log:
        record.text = input.rest().toByteArray();
        break;
    default:
        if (kind & 8)
            record.token = input.byte() * 1000u + input.byte();
        record.className = nameFrom(input);
        record.results.kind = MiValue::Kind::Tuple;
        while (!input.rest().isEmpty() && record.results.children.size() < 6)
            record.results.children.push_back({nameFrom(input), valueFrom(input, 1)});
    }
    const QByteArray line = printMiRecord(record);
    require(!line.contains('\n'));
    require(parseMiRecord(line) == record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkRead(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    checkBuilt(Fuzz::Input(data, size));
    return 0;
}
