// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompilerArguments.h"

QString polishMessageFilePath(const QString &programFolder)
{
    return programFolder + QStringLiteral("lib/messages-pl.msg");
}

QStringList compilerArguments(const CompileOptions &options, const QString &sourcePath)
{
    // The command line's mode overrides fpc.cfg's, read before it; the source's {$mode} both.
    QStringList arguments = {compilerModeArgument(options.mode)};
    if (options.withoutLinking)
        arguments << QStringLiteral("-Cn");
    if (options.debugging)
        arguments << QStringLiteral("-g") << QStringLiteral("-gw3") << QStringLiteral("-O-");
    // Each option and its path are one argument: no shell splits them, and a path may hold blanks.
    if (!options.messageFile.isEmpty())
        arguments << QStringLiteral("-Fr") + options.messageFile;
    // Of two folders given, the first is searched first; the command line's come before fpc.cfg's.
    for (const QString &folder : options.kitUnitFolders)
        arguments << QStringLiteral("-Fu") + folder;
    for (const QString &folder : {options.openTabFolder, options.documentFolder})
        if (!folder.isEmpty())
            arguments << QStringLiteral("-Fu") + folder << QStringLiteral("-Fi") + folder;
    if (!options.unitOutputFolder.isEmpty())
        arguments << QStringLiteral("-FU") + options.unitOutputFolder;
    if (!options.executableFolder.isEmpty())
        arguments << QStringLiteral("-FE") + options.executableFolder;
    arguments << sourcePath;
    return arguments;
}
