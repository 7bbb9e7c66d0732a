#include "compiler/CompilerArguments.h"

QString polishMessageFilePath(const QString &programFolder)
{
    return programFolder + QStringLiteral("lib/messages-pl.msg");
}

QStringList compilerArguments(const CompileOptions &options, const QString &sourcePath)
{
    QStringList arguments;
    // Each option and its path are one argument: no shell splits them, and a path may hold blanks.
    if (!options.messageFile.isEmpty())
        arguments << QStringLiteral("-Fr") + options.messageFile;
    arguments << sourcePath;
    return arguments;
}
