// SPDX-License-Identifier: GPL-3.0-or-later
// The profile rules over the file's bytes: lines, sections, keys, values and the atomic write.
#include "app/IniFile.h"

#include "platform/WholeFile.h"

#include "base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QScopeGuard>

#include <charconv>
#include <optional>

namespace {

constexpr qsizetype maxStringLength = 2047;

// One line as it stands in the file; text + lineBreak gives its bytes back unchanged.
struct Line {
    QByteArray text;
    QByteArray lineBreak; // "\r\n", "\n", or empty for a last line without one
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    QByteArray name;  // section or key name, blanks dropped
    QByteArray value; // key value, blanks dropped, quotes kept
};

ParsedLine parseLine(const QByteArray &text)
{
    const QByteArray line = text.trimmed();
    if (line.startsWith('[')) {
        const qsizetype close = line.lastIndexOf(']');
        if (close > 0)
            return {LineKind::Section, line.mid(1, close - 1).trimmed(), {}};
    }
    const qsizetype equals = line.indexOf('=');
    if (equals > 0)
        return {LineKind::Key, line.left(equals).trimmed(), line.mid(equals + 1).trimmed()};
    return {};
}

bool sameName(const QByteArray &inFile, const QString &wanted)
{
    return QString::fromLatin1(inFile).compare(wanted, Qt::CaseInsensitive) == 0;
}

QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            lines.append({bytes.mid(start), {}});
            break;
        }
        const bool crlf = newline > start && bytes.at(newline - 1) == '\r';
        const qsizetype end = crlf ? newline - 1 : newline;
        lines.append({bytes.mid(start, end - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
    return lines;
}

QByteArray joinLines(const QList<Line> &lines)
{
    QByteArray bytes;
    for (const Line &line : lines)
        bytes += line.text + line.lineBreak;
    return bytes;
}

// Where a key stands: the first equal key in any section of that name, and the last
// non-blank line of the first such section (its header when it holds nothing).
struct Place {
    qsizetype keyLine = -1;
    qsizetype sectionEnd = -1;
};

Place locate(const QList<Line> &lines, const QString &section, const QString &key)
{
    Place place;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(lines.at(i).text);
        if (parsed.kind == LineKind::Section) {
            inSection = sameName(parsed.name, section);
            inFirstSection = inSection && place.sectionEnd < 0;
            if (inFirstSection)
                place.sectionEnd = i;
            continue;
        }
        if (!inSection)
            continue;
        if (inFirstSection && !lines.at(i).text.trimmed().isEmpty())
            place.sectionEnd = i;
        if (parsed.kind == LineKind::Key && place.keyLine < 0 && sameName(parsed.name, key))
            place.keyLine = i;
    }
    return place;
}

// The file's bytes: empty when it is missing or not a regular file (a device or a pipe would
// never end), nullopt when it is there but cannot be read.
std::optional<QByteArray> readFileBytes(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readValue(const QString &path, const QString &section, const QString &key)
{
    const QList<Line> lines = splitLines(readFileBytes(path).value_or(QByteArray()));
    const Place place = locate(lines, section, key);
    if (place.keyLine < 0)
        return std::nullopt;
    QByteArray value = parseLine(lines.at(place.keyLine).text).value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<qint32> parseInteger(QByteArray text)
{
    text = text.trimmed();
    int base = 10;
    bool negative = false;
    if (text.startsWith('$')) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith("0x") || text.startsWith("0X")) {
        base = 16;
        text.remove(0, 2);
    } else if (text.startsWith('-') || text.startsWith('+')) {
        negative = text.front() == '-';
        text.remove(0, 1);
    }
    // Unsigned parsing takes no sign, so "$-1" and "--1" fail here.
    quint32 magnitude = 0;
    const char *end = text.constData() + text.size();
    const auto [stop, error] = std::from_chars(text.constData(), end, magnitude, base);
    if (text.isEmpty() || error != std::errc() || stop != end)
        return std::nullopt;
    if (base == 16)
        return qint32(magnitude); // eight digits wrap: $FF00001A is -16777190
    const quint32 limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    if (magnitude > limit)
        return std::nullopt;
    return negative ? qint32(-qint64(magnitude)) : qint32(magnitude);
}

void endLine(Line &line)
{
    if (line.lineBreak.isEmpty())
        line.lineBreak = "\r\n";
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::path() const
{
    return m_path;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<QByteArray> value = readValue(m_path, section, key);
    return value ? QString::fromLatin1(value->left(maxStringLength)) : defaultValue;
}

qint32 IniFile::readInteger(const QString &section, const QString &key, qint32 defaultValue) const
{
    const std::optional<QByteArray> value = readValue(m_path, section, key);
    return value ? parseInteger(*value).value_or(defaultValue) : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeValue(section, key, value.toLatin1());
}

void IniFile::writeInteger(const QString &section, const QString &key, qint32 value)
{
    writeValue(section, key, QByteArray::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeValue(section, key, value ? "1" : "0");
}

void IniFile::writeStrings(const QString &section, const QList<std::pair<QString, QString>> &keysAndValues)
{
    QList<std::pair<QString, QByteArray>> latin1;
    for (const auto &[key, value] : keysAndValues)
        latin1.append({key, value.toLatin1()});
    writeValues(section, latin1);
}

void IniFile::writeValue(const QString &section, const QString &key, const QByteArray &value)
{
    writeValues(section, {{key, value}});
}

// Replaces the first equal key's value in place, or adds the key after the last line of its section,
// or adds the section at the end.
static void setValue(QList<Line> &lines, const QString &section, const QString &key, const QByteArray &value)
{
    const Place place = locate(lines, section, key);
    if (place.keyLine >= 0) {
        // The key keeps its spelling in the file.
        const QByteArray name = parseLine(lines.at(place.keyLine).text).name;
        lines[place.keyLine] = {name + '=' + value, "\r\n"};
    } else if (place.sectionEnd >= 0) {
        endLine(lines[place.sectionEnd]);
        lines.insert(place.sectionEnd + 1, {key.toLatin1() + '=' + value, "\r\n"});
    } else {
        if (!lines.isEmpty())
            endLine(lines.last());
        lines.append({'[' + section.toLatin1() + ']', "\r\n"});
        lines.append({key.toLatin1() + '=' + value, "\r\n"});
    }
}

// One read and one write of the file, however many keys change.
void IniFile::writeValues(const QString &section, const QList<std::pair<QString, QByteArray>> &keysAndValues)
{
    locked([&] {
        // A file that is there but cannot be read is not rewritten: that would drop its other keys.
        const std::optional<QByteArray> bytes = readFileBytes(m_path);
        if (!bytes)
            failWrite();
        QList<Line> lines = splitLines(*bytes);
        for (const auto &[key, value] : keysAndValues)
            setValue(lines, section, key, value);
        save(joinLines(lines));
    });
}

void IniFile::locked(const std::function<void()> &work)
{
    if (m_lockDepth == 0)
        m_lock = std::make_unique<Platform::FileLock>(m_path);
    ++m_lockDepth;
    const auto release = qScopeGuard([this] {
        if (--m_lockDepth == 0)
            m_lock.reset();
    });
    work();
}


void IniFile::save(const QByteArray &bytes) const
{
    if (!writeWholeFile(m_path, bytes).isEmpty())
        failWrite();
}

void IniFile::failWrite() const
{
    throw Error(QStringLiteral("Unable to write to ") + QFileInfo(m_path).absoluteFilePath());
}
