// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompileNames.h"

#include "compiler/CompileFolders.h"
#include "editor/SourceHead.h"
#include "platform/Platform.h"
#include "workdir/WorkDirectory.h"

#include <QFileInfo>

namespace {

// A folder of the work directory relative to it, with its trailing separator.
QString relativeFolder(const WorkDirectory &work, const QString &folder)
{
    // The folder must lie inside the work directory: the work path and one separator are cut off
    // by length, unchecked. With "/w" as the work path, "/w/units/untitled" gives
    // "units/untitled/".
    return folder.mid(work.path().size() + 1) + QLatin1Char('/');
}

} // namespace

QString programSourceName()
{
    // compilerMessageFields and locatorLine depend on this name: messages are recognised by the
    // prefix "source.pas(".
    return QStringLiteral("source.pas");
}

QString unitSourcePath(const QByteArray &unitName)
{
    return QStringLiteral("unit/") + QString::fromLatin1(unitSourceFileName(unitName));
}

ShownNames compileShownNames(const WorkDirectory &work, const QString &programFolder, const QString &currentFileName,
                             const QString &inputPath)
{
    ShownNames names(work.path());
    const QString document = documentShownName(currentFileName);
    const QString documentInFull = currentFileName.isEmpty() ? document : QFileInfo(currentFileName).absoluteFilePath();
    const QString inputName = QFileInfo(inputPath).fileName();
    names.add(inputPath, document, documentInFull);
    // For a unit the path has "unit/" in front and the bare name does not, so both forms are
    // entered.
    names.add(inputName, document, documentInFull);
    // What the compiler makes of the input: the object file the linker names, the executable.
    const QString inputStem = QFileInfo(inputPath).completeBaseName();
    // An untitled document has no file name to shorten, so its shown name serves whole.
    const QString documentStem = currentFileName.isEmpty() ? document : QFileInfo(currentFileName).completeBaseName();
    const QString folder = currentFileName.isEmpty() ? QString() : QFileInfo(currentFileName).absolutePath();
    if (!folder.isEmpty())
        names.add(relativeFolder(work, documentFolderLink(work, folder)), folder + QLatin1Char('/'));
    // The mode and debugging of the compile are not known here, so all six pairs are entered. The
    // folder functions are the ones prepareCompile uses, which keeps the names in step.
    for (const CompilerMode mode : {CompilerMode::TurboPascal, CompilerMode::FreePascal, CompilerMode::ObjectPascal})
        for (const bool debugging : {false, true}) {
            const QString units = relativeFolder(work, unitOutputFolder(work, folder, debugging, mode));
            // With the input "source.pas" and the document "prog.pas", "units/<name>/source.o" is
            // shown as "prog.o".
            names.add(units + inputStem + QStringLiteral(".o"), documentStem + QStringLiteral(".o"));
            if (!folder.isEmpty())
                names.add(relativeFolder(work, openTabFolder(work, folder, debugging, mode)), folder + QLatin1Char('/'));
        }
    for (const QString &kit : {Platform::compilerDriverName(), Platform::nativeCompilerName()})
        names.add(kit, kit, programFolder + kit);
    return names;
}

QString locatorLine(const QString &line, const QString &documentShownName)
{
    // The parenthesis is part of the test, so a line that merely starts with the document's name
    // is left alone.
    const QString head = documentShownName + QLatin1Char('(');
    if (!line.startsWith(head))
        return line;
    // Only the name is swapped and the rest kept from "(" on: for "prog.pas", "prog.pas(3,11)
    // Error" becomes "source.pas(3,11) Error".
    return programSourceName() + line.mid(documentShownName.size());
}
