// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/KitCompiler.h"

#include "platform/Platform.h"
#include "tests/support/RunToEnd.h"

#include <QFile>

// Prepares a work directory from the private kit, then compiles there under the fixed name
// source.pas, so each compile overwrites the previous source. create() comes first because the
// later steps put their files into that directory.
KitCompiler::KitCompiler()
{
    m_work.create();
    m_work.copyCompilerDriver(m_kit.path());
    m_work.copyNativeCompiler(m_kit.path());
    m_work.writeCompilerConfig(m_kit.path());
}

QByteArray KitCompiler::compile(const QByteArray &source, const QString &target)
{
    m_work.writeFile(QStringLiteral("source.pas"), source);
    const ConsoleCommandResult result = runToEnd(m_work.filePath(Platform::compilerDriverName()),
                                                 {m_work.filePath(QStringLiteral("source.pas"))}, m_work.path());
    // Any output counts as a failure, even with exit code 0.
    if (!result.output.isEmpty() || result.exitCode != 0)
        return result.output.isEmpty() ? QByteArray("<the compiler failed without a message>") : result.output;
    // QFile::rename does not overwrite, so an old target must go first.
    QFile::remove(target);
    if (!QFile::rename(m_work.filePath(QStringLiteral("source")), target))
        return "<cannot move the program to " + QFile::encodeName(target) + '>';
    return {};
}
