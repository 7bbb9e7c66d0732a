// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/ShownNames.h"

#include "base/Error.h"
#include "platform/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Rewrites the compiler's paths in a text into the names to show. shown() scans left to right and
// asks match() at each possible path start; match() walks m_names, which add() keeps longest
// first, so the first hit is the longest. text() and read() turn the whole table into bytes and
// back, and takeBeside() loads it from a file that it then removes.
bool isPathCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char('/');
}

bool isFolder(const QString &path)
{
    return path.endsWith(QLatin1Char('/'));
}

// Whether a name ends where it stands: a folder at its separator, a file before anything that
// would lengthen its name.
bool endsThere(const QString &text, qsizetype end, const QString &name)
{
    if (isFolder(name) || end >= text.size())
        return true;
    // A dot lengthens the name only when a letter or digit follows: "source.pas.bak" is no match
    // for "source.pas", but "source.pas." at the end of a sentence is.
    const QChar next = text[end];
    return !(next.isLetterOrNumber() || next == QLatin1Char('_') || next == QLatin1Char('-')
             || (next == QLatin1Char('.') && end + 1 < text.size() && text[end + 1].isLetterOrNumber()));
}

} // namespace

void ShownNames::add(const QString &relativePath, const QString &shown, const QString &shownInFull)
{
    const Name name{relativePath, shown, shownInFull.isEmpty() ? shown : shownInFull};
    // Longest first, so that "open/x-debug/" is tried before "open/x".
    qsizetype at = 0;
    // Passing equal lengths too puts a new name after older ones of its size, so the first of two
    // duplicates wins and read() rebuilds the order that text() wrote.
    while (at < m_names.size() && m_names[at].path.size() >= relativePath.size())
        ++at;
    m_names.insert(at, name);
}

qsizetype ShownNames::match(const QString &text, qsizetype at, QString &replacement) const
{
    qsizetype from = at;
    bool full = false;
    if (!m_workDirectory.isEmpty() && QStringView(text).sliced(at).startsWith(m_workDirectory + QLatin1Char('/'))) {
        full = true;
        from += m_workDirectory.size();
        while (from < text.size() && text[from] == QLatin1Char('/'))
            ++from;
    }
    for (const Name &name : m_names) {
        if (!QStringView(text).sliced(from).startsWith(name.path))
            continue;
        const qsizetype end = from + name.path.size();
        if (!endsThere(text, end, name.path))
            continue;
        replacement = full ? name.shownInFull : name.shown;
        return end - at;
    }
    // An unlisted full path loses just its prefix: with work directory "/tmp/w", "/tmp/w/a.pas"
    // gives length 7 and an empty replacement, leaving "a.pas".
    if (full) {
        replacement.clear();
        return from - at;
    }
    return -1;
}

QString ShownNames::shown(const QString &text) const
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        QString replacement;
        // Looks at the original text, not the result, so the rest of a path after a replaced
        // folder or a dropped prefix is copied as it stands and never matched again.
        const qsizetype length = at > 0 && isPathCharacter(text[at - 1]) ? -1 : match(text, at, replacement);
        if (length > 0) {
            result += replacement;
            at += length;
        } else {
            result += text[at++];
        }
    }
    return result;
}

QByteArray ShownNames::text() const
{
    QByteArray bytes = m_workDirectory.toUtf8() + '\0';
    for (const Name &name : m_names)
        bytes += name.path.toUtf8() + '\0' + name.shown.toUtf8() + '\0' + name.shownInFull.toUtf8() + '\0';
    return bytes;
}

ShownNames ShownNames::read(QByteArrayView bytes)
{
    QList<QString> fields;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\0', at);
        if (end < 0)
            break;
        fields << QString::fromUtf8(bytes.sliced(at, end - at));
        at = end + 1;
    }
    ShownNames names(fields.isEmpty() ? QString() : fields.takeFirst());
    // A last group of fewer than three fields is dropped.
    for (qsizetype at = 0; at + 3 <= fields.size(); at += 3)
        names.add(fields[at], fields[at + 1], fields[at + 2]);
    return names;
}

ShownNames ShownNames::takeBeside(const QString &path)
{
    const QString names = filePathBeside(path);
    if (!QFileInfo(names).isFile())
        return {};
    ShownNames taken;
    try {
        taken = read(readWholeFile(names));
    } catch (const Error &) {
        // The program runs all the same, its backtrace named as the compiler named its files.
    }
    // Reached after a failed read too, when the names returned are empty.
    QFile::remove(names);
    return taken;
}
