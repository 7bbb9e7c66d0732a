// SPDX-License-Identifier: GPL-3.0-or-later
#include "workdir/TabRecord.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// parseTabRecord compares this line exactly, so changing it makes the records already on disk
// unreadable and their tabs come back untitled.
const QByteArray firstLine = "vornik-tabs 1";
const QByteArray untitledPath = "-";

// Used for writing and for reading. A line break missing here would be written as a name ending in
// "-", which parseFormat refuses, and the whole record with it.
const std::array<std::pair<LineBreak, QByteArray>, 3> lineBreakNames = {{
    {LineBreak::CrLf, "crlf"},
    {LineBreak::Lf, "lf"},
    {LineBreak::Cr, "cr"},
}};

QByteArray formatName(const std::optional<DiskFormat> &format)
{
    if (!format)
        return "-";
    // The line break is not written for this format; reading the name back gives a default
    // DiskFormat.
    if (format->isDos852())
        return "dos852";
    QByteArray name = format->isWindows1250() ? "cp1250-" : format->byteOrderMark ? "utf8bom-" : "utf8-";
    for (const auto &[lineBreak, text] : lineBreakNames)
        if (lineBreak == format->lineBreak)
            name += text;
    return name;
}

// Reads the format that a name stands for; false when it stands for none.
bool parseFormat(const QByteArray &name, std::optional<DiskFormat> &format)
{
    if (name == "-") {
        format.reset();
        return true;
    }
    if (name == "dos852") {
        format = DiskFormat{};
        return true;
    }
    // "utf8bom-lf" splits into "utf8bom" and "lf". Without a dash the index is -1, and the check
    // below refuses the name whatever the two slices hold.
    const qsizetype dash = name.indexOf('-');
    const QByteArray encoding = name.left(dash), lineBreak = name.mid(dash + 1);
    if (dash < 0 || (encoding != "utf8" && encoding != "utf8bom" && encoding != "cp1250"))
        return false;
    for (const auto &[style, text] : lineBreakNames) {
        if (text == lineBreak) {
            format = DiskFormat{encoding == "cp1250" ? DiskFormat::Encoding::Windows1250 : DiskFormat::Encoding::Utf8,
                                encoding == "utf8bom", style};
            return true;
        }
    }
    return false;
}

} // namespace

// Formats are equal when their written names are, so a detail the record does not keep, such as
// the line break of a "dos852" document, makes no difference.
bool TabRecordEntry::operator==(const TabRecordEntry &other) const
{
    return position == other.position && path == other.path && changed == other.changed
           && formatName(format) == formatName(other.format);
}

QByteArray tabRecordText(const QList<TabRecordEntry> &tabs)
{
    QByteArray text = firstLine + '\n';
    for (const TabRecordEntry &tab : tabs) {
        // '-' is always encoded, so that no path reads as the untitled mark.
        const QByteArray path = tab.path.isEmpty()
            ? untitledPath
            : QFile::encodeName(tab.path).toPercentEncoding("/", "-");
        // An untitled path aside, "/a b-c.pas" changed at position 3 gives "3 changed utf8-lf
        // /a%20b%2Dc.pas": with its spaces encoded, the line always splits into four fields.
        text += QByteArray::number(tab.position) + ' ' + (tab.changed ? "changed" : "saved") + ' '
                + formatName(tab.format) + ' ' + path + '\n';
    }
    return text;
}

std::optional<QList<TabRecordEntry>> parseTabRecord(const QByteArray &text)
{
    // The first line alone, with its line break, splits into two parts and is a valid record of no
    // tabs.
    QList<QByteArray> lines = text.split('\n');
    // A complete record ends with its line break: what lacks it was cut short.
    if (lines.size() < 2 || lines.takeFirst() != firstLine || !lines.takeLast().isEmpty())
        return std::nullopt;
    QList<TabRecordEntry> tabs;
    std::array<bool, maxTabs> seen{};
    for (const QByteArray &line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        bool number = false;
        const int position = fields.value(0).toInt(&number);
        std::optional<DiskFormat> format;
        const QByteArray state = fields.value(1), path = fields.value(3);
        // The range is checked before seen[position] is read, which would otherwise index outside
        // the array. One bad line refuses the whole record.
        if (fields.size() != 4 || !number || position < 0 || position >= maxTabs || seen[position]
            || !parseFormat(fields.value(2), format) || (state != "changed" && state != "saved") || path.isEmpty())
            return std::nullopt;
        seen[position] = true;
        // The mark is compared before decoding: a file named "-" stands here as "%2D" and keeps
        // its name.
        tabs.append({position, path == untitledPath ? QString() : QFile::decodeName(QByteArray::fromPercentEncoding(path)),
                     format, state == "changed"});
    }
    std::sort(tabs.begin(), tabs.end(), [](const auto &a, const auto &b) { return a.position < b.position; });
    return tabs;
}
