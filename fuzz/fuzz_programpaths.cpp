// SPDX-License-Identifier: GPL-3.0-or-later
// The executable-name rule, the run folder and the program's title on any document path: the
// executable is never the document, lies in the document's folder and follows the suffix rule; the
// run folder is an absolute, clean folder without a trailing separator unless it is the root; the
// title is the file name, or the part of it before its last ".".
#include "compiler/ProgramPaths.h"

#include "fuzz/FuzzSupport.h"

#include <QDir>

#include <cstdint>

namespace {

using Fuzz::require;

void checkExecutable(const QString &document, const QString &suffix)
{
    const QString executable = executablePathFor(document, suffix);
    require(executable.compare(document, Qt::CaseInsensitive) != 0);
    const qsizetype nameStart = document.lastIndexOf(u'/') + 1;
    require(executable.left(nameStart) == document.left(nameStart));
    require(executable.lastIndexOf(u'/') + 1 == nameStart);
    // The stem is the name without its last "." and what follows, for a name that has more.
    const qsizetype dot = document.lastIndexOf(u'.');
    const bool hasExtension = dot > nameStart;
    const QString stemWithSuffix = document.left(dot) + suffix;
    if (hasExtension && stemWithSuffix.compare(document, Qt::CaseInsensitive) != 0)
        require(executable == stemWithSuffix);
    else
        require(executable == document + QStringLiteral(".bin"));
}

void checkFolder(const QString &document, const QString &programFolder)
{
    const QString folder = programWorkingDirectory(document, programFolder);
    require(folder.startsWith(u'/') && QDir::cleanPath(folder) == folder);
    require(folder == QStringLiteral("/") || !folder.endsWith(u'/'));
    // The folder part of the path, taken from the current folder when relative.
    const QString path = document.isEmpty() ? programFolder : document;
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    const QString parent = absolute.left(absolute.lastIndexOf(u'/'));
    require(folder == QDir::cleanPath(parent.isEmpty() ? QStringLiteral("/") : parent));
}

void checkTitle(const QString &document)
{
    const QString title = programTitleFor(document);
    const QString name = document.mid(document.lastIndexOf(u'/') + 1);
    require(!title.isEmpty() && name.startsWith(title));
    require(title == name || (name.lastIndexOf(u'.') == title.size() && title.size() > 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Fuzz::Input input(data, size);
    const std::uint8_t mode = input.byte();
    // Either any UTF-8, or a path made of separators, dots and letters of both cases.
    static const QStringList alphabet = {"/", ".", ".", "a", "A", "e", "E", "x", "X", "b", "i", "n", " ", "\\",
                                         ":", QString::fromUtf8("\u0130")};
    const QString path = mode & 1 ? Fuzz::fromAlphabet(input.rest(), alphabet) : QString::fromUtf8(input.rest());
    if (path.isEmpty() || path.contains(QChar(0)))
        return 0;
    checkExecutable(path, QString());
    checkExecutable(path, QStringLiteral(".exe"));
    if (!path.endsWith(u'/'))
        checkTitle(path);
    // The program folder is given with its trailing separator.
    const QString absolute = path.startsWith(u'/') ? path : u'/' + path;
    const QString programFolder = absolute.left(absolute.lastIndexOf(u'/') + 1);
    // A name of "." or ".." is a folder, never a document.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral(".."))
        checkFolder(path, programFolder);
    checkFolder(QString(), programFolder);
    return 0;
}
