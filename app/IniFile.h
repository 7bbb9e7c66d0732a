// SPDX-License-Identifier: GPL-3.0-or-later
// Settings in the Windows profile (INI) form, read and written one key at a time on disk.
#pragma once

#include "platform/Platform.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

// Every call opens the file, reads or writes one key and closes it again; nothing is cached.
// The file is 8-bit text: names and values are Latin-1, and bytes the program does not touch
// stay as they were. Section and key names match without regard to letter case.
//
// Reading never fails: a missing or unreadable file, section or key gives the default.
// Writing replaces the first equal key's value in place, or adds the key after the last line of
// its section, or adds the section at the end of the file, or creates the file. Each write
// replaces the whole file at once, so a failed write leaves the old file whole; it throws
// Error("Unable to write to <full path>").
class IniFile {
public:
    explicit IniFile(QString path);

    QString path() const;

    // The value without the blanks around it and without one pair of enclosing quotes,
    // at most 2047 characters; an empty value is returned as empty.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Signed decimal, or hexadecimal after "$", "0x" or "0X" (eight digits wrap to negative);
    // anything else gives the default.
    qint32 readInteger(const QString &section, const QString &key, qint32 defaultValue) const;
    // An integer other than 0 is true; a value that is not an integer gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);
    // Written as "1" or "0".
    void writeBool(const QString &section, const QString &key, bool value);
    // Several keys of one section in one write of the file, as writeString would write each.
    void writeStrings(const QString &section, const QList<std::pair<QString, QString>> &keysAndValues);

    // Runs work, its reads and writes through this object, with the file locked against every other
    // writer, in other processes too, so that a read-modify-write loses none of their keys. Every
    // write takes the lock by itself; nested calls on one object share it. Never lock one file
    // through two objects at once.
    void locked(const std::function<void()> &work);

private:
    void writeValue(const QString &section, const QString &key, const QByteArray &value);
    void writeValues(const QString &section, const QList<std::pair<QString, QByteArray>> &keysAndValues);
    void save(const QByteArray &bytes) const;
    [[noreturn]] void failWrite() const;

    QString m_path;
    int m_lockDepth = 0;
    std::unique_ptr<Platform::FileLock> m_lock;
};
