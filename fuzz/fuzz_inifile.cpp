// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader on any file: reading never fails, and writing one key gives its value
// back and leaves every other key reading as before. The first input line holds the section,
// key and value to write, separated by tabs; the rest is the file.
#include "app/IniFile.h"

#include "fuzz/FuzzSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdint>
#include <utility>

namespace {

using Fuzz::require;

using Name = std::pair<QString, QString>;

// Names as the program writes them: not blank at either end, no line break, a key without "="
// and not opening with "[" (which would read as a section).
bool isSectionName(const QString &name)
{
    return !name.isEmpty() && name == name.trimmed() && !name.contains(u'\n') && !name.contains(u'\r');
}

bool isKeyName(const QString &name)
{
    return isSectionName(name) && !name.contains(u'=') && !name.startsWith(u'[');
}

// A value that reads back as written: no line break, no blanks at the ends, not quoted.
bool isPlainValue(const QString &value)
{
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front();
    return value == value.trimmed() && !value.contains(u'\n') && !value.contains(u'\r') && !quoted
        && value.size() <= 2047;
}

// Every "[section]" and "key=" the file seems to hold; a rough guess is enough, since any name
// that is not the one written must read the same before and after.
QList<Name> probes(const QByteArray &file)
{
    QList<Name> names;
    QString section;
    for (const QByteArray &line : file.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.contains(']'))
            section = QString::fromLatin1(trimmed.mid(1, trimmed.lastIndexOf(']') - 1).trimmed());
        else if (trimmed.indexOf('=') > 0 && names.size() < 32)
            names.append({section, QString::fromLatin1(trimmed.left(trimmed.indexOf('=')).trimmed())});
    }
    return names;
}

bool sameName(const Name &a, const Name &b)
{
    return a.first.compare(b.first, Qt::CaseInsensitive) == 0 && a.second.compare(b.second, Qt::CaseInsensitive) == 0;
}

QString path()
{
    static QTemporaryDir folder;
    require(folder.isValid());
    return folder.filePath(QStringLiteral("config.cfg"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype headerEnd = input.indexOf('\n');
    const QByteArray header = headerEnd < 0 ? input : input.left(headerEnd);
    const QByteArray file = headerEnd < 0 ? QByteArray() : input.mid(headerEnd + 1);
    const QList<QByteArray> fields = header.split('\t');
    const QString section = QString::fromLatin1(fields.value(0));
    const QString key = QString::fromLatin1(fields.value(1));
    const QString value = QString::fromLatin1(fields.value(2));

    {
        QFile out(path());
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(file) == file.size());
    }
    IniFile ini(path());
    require(ini.readString(section, key, QString()).size() <= 2047);
    const qint32 number = ini.readInteger(section, key, 7);
    require(ini.readInteger(section, key, 8) == number || number == 7);
    if (!isSectionName(section) || !isKeyName(key))
        return 0;

    const QList<Name> others = probes(file);
    QStringList before;
    for (const Name &name : others)
        before.append(ini.readString(name.first, name.second, QStringLiteral("\x01missing")));

    ini.writeString(section, key, value);
    if (isPlainValue(value))
        require(ini.readString(section, key, QString()) == value);
    for (qsizetype i = 0; i < others.size(); ++i) {
        if (!sameName(others.at(i), {section, key}))
            require(ini.readString(others.at(i).first, others.at(i).second, QStringLiteral("\x01missing")) == before.at(i));
    }

    ini.writeInteger(section, key, number ^ 0x5A5A5A5A);
    require(ini.readInteger(section, key, 0) == (number ^ 0x5A5A5A5A));
    return 0;
}
