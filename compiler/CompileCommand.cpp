// SPDX-License-Identifier: GPL-3.0-or-later
#include "compiler/CompileCommand.h"

#include "compiler/CompileFolders.h"
#include "compiler/CompileNames.h"
#include "compiler/CompileTexts.h"
#include "compiler/CompilerOutput.h"
#include "compiler/ConsoleCommandRunner.h"
#include "compiler/FreePascalModeCheck.h"
#include "compiler/ProgramLauncher.h"
#include "compiler/ProgramPaths.h"
#include "editor/OutputPane.h"
#include "editor/SourceHead.h"
#include "platform/Platform.h"
#include "text/CodePage.h"
#include "workdir/WorkDirectory.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path fileSystemPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// Moves the compiled program at `from` to `to`, replacing what was there: a rename within one
// file system (a program still running under the old name keeps its own file), a copy across
// file systems. Returns the system's reason on failure, or an empty text.
QString moveExecutable(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(fileSystemPath(from), fileSystemPath(to), error);
    if (!error)
        return {};
    if (error != std::errc::cross_device_link)
        return QString::fromStdString(error.message());
    // QFile::copy writes a new file beside the target and renames it, keeping the permissions,
    // but it never replaces one.
    QFile::remove(to);
    QFile original(from);
    if (!original.copy(to))
        return original.errorString();
    return {};
}

} // namespace

CompileCommand::CompileCommand(OutputPane &memo, WorkDirectory &work,
                               const QString &programFolder, const QString &currentFileName,
                               std::function<void(const WriteBytes &write)> writeSource,
                               std::function<void()> checkForErrors, Guard guard, QObject *parent)
    : QObject(parent), m_memo(memo), m_work(work), m_programFolder(programFolder),
      m_currentFileName(currentFileName), m_writeSource(std::move(writeSource)),
      m_checkForErrors(std::move(checkForErrors)), m_guard(std::move(guard)), m_compiler(this), m_runningNote(this)
{
    m_runningNote.setSingleShot(true);
    m_runningNote.setInterval(1000);
    connect(&m_runningNote, &QTimer::timeout, this, [this] { m_memo.setText(runningNote()); });
    connect(&m_compiler, &ConsoleCommand::finished, this, &CompileCommand::compilerEnded);
}

QString CompileCommand::runningNote()
{
    return QStringLiteral("Trwa kompilacja... Ctrl+F2 (Przerwij) ją przerywa.");
}

QString CompileCommand::stoppedNote()
{
    return QStringLiteral("Kompilacja została przerwana.");
}

void CompileCommand::compile()
{
    start(false, OnUnit::Compile, [this] { m_memo.setText(m_unitName ? unitCompiledNote(*m_unitName) : writeExecutable()); });
}

void CompileCommand::compileForDebugging(std::function<void(const QString &program)> done)
{
    compileToRunLink(true, std::move(done));
}

void CompileCommand::compileForTests(std::function<void(const QString &program)> done)
{
    compileToRunLink(false, std::move(done));
}

void CompileCommand::compileToRunLink(bool debugging, std::function<void(const QString &program)> done)
{
    start(debugging, OnUnit::Refuse, [this, done = std::move(done)] {
        const QString program = m_work.nextRunLinkPath();
        const QString reason = Platform::createHardLink(compiledPath(), program);
        m_memo.setText(writeExecutable());
        if (!reason.isEmpty()) {
            m_memo.appendLine(QStringLiteral("Nie można uruchomić programu: %1").arg(reason));
            return;
        }
        done(program);
    });
}

void CompileCommand::run(ProgramLauncher &launcher, std::function<void(const QString &reportFile)> started)
{
    start(false, OnUnit::Refuse, [this, &launcher, started = std::move(started)] {
        QString reportFile;
        m_memo.setText(startProgram(launcher, reportFile));
        if (!reportFile.isEmpty())
            started(reportFile);
    });
}

void CompileCommand::stop()
{
    m_compiler.stop();
}

void CompileCommand::start(bool debugging, OnUnit onUnit, std::function<void()> afterSuccess)
{
    m_busy.emplace();
    if (m_modeCheck)
        m_modeCheck->drop();
    // A step that ends the command here ends it whole; one that throws leaves the input, as the
    // command's later steps do not run.
    bool threw = true;
    auto endHere = qScopeGuard([this, &threw] { finish(!threw); });
    QByteArray text;
    m_writeSource([&text](const QByteArray &bytes) { text = bytes; });
    m_unitName = unitNameOf(text);
    // A header without a name is left to the compiler to say what is wrong.
    if (m_unitName && m_unitName->isEmpty())
        m_unitName.reset();
    if (m_unitName && onUnit == OnUnit::Refuse) {
        m_memo.setText(unitRunsThroughProgramsNote(*m_unitName, m_unitUsers ? m_unitUsers(*m_unitName) : QStringList()));
        m_unitName.reset();
        threw = false;
        return;
    }
    const QString input = m_unitName ? unitSourcePath(*m_unitName) : programSourceName();
    if (m_unitName)
        makeOwnWorkFolder(QFileInfo(inputPath()).path());
    // Replaced, never written through: a link planted at the input stays as it was.
    m_work.writeFile(input, text);
    m_names = compileShownNames(m_work, m_programFolder, m_currentFileName, input);
    if (const QString missing = m_work.missingCompilerReason(); !missing.isEmpty()) {
        m_memo.setText(QStringLiteral("Nie można uruchomić kompilatora: %1").arg(missing));
        threw = false;
        return;
    }
    CompileOptions options;
    if (m_prepareOptions)
        options = m_prepareOptions(debugging);
    options.debugging = debugging;
    m_hiddenByKit = options.hiddenByKit;
    m_text = text;
    m_options = options;
    m_wording = {!options.messageFile.isEmpty(), decodeCodePage(text, CodePage::Dos852), options.mode};
    m_afterSuccess = std::move(afterSuccess);
    // No shell: the compiler reads fpc.cfg from its working directory, the work directory.
    m_compiler.start(m_work.filePath(Platform::compilerDriverName()), compilerArguments(options, inputPath()),
                     m_work.path());
    m_runningNote.start();
    endHere.dismiss();
}

void CompileCommand::compilerEnded(const ConsoleCommandResult &result)
{
    m_runningNote.stop();
    const bool ranToEnd = m_guard([&] {
        if (result.stopped) {
            const QString output = decodeCompilerOutput(result.output);
            m_memo.setText(output.isEmpty() ? stoppedNote() : m_names.shown(output) + QLatin1Char('\n') + stoppedNote());
            return;
        }
        // Decided on the output itself: any character at all is a failure.
        const QString output = compilerOutputText(result, m_wording);
        m_memo.setText(m_names.shown(output));
        if (output.isEmpty())
            m_afterSuccess();
        else
            m_checkForErrors();
        for (const QString &file : std::as_const(m_hiddenByKit))
            m_memo.appendLine(QStringLiteral("Plik %1 obok programu ma nazwę modułu kompilatora: program używa modułu "
                                             "kompilatora, nie tego pliku.")
                                  .arg(file));
        // Only the compiler's own verdict on the text: not a compiler that could not start or crashed.
        const bool rejected = !output.isEmpty() && !result.failedToStart && !result.crashed;
        if (rejected && m_modeCheck && m_options.mode == CompilerMode::TurboPascal)
            m_modeCheck->check(m_text, m_unitName ? unitSourcePath(*m_unitName) : programSourceName(), m_options);
    });
    finish(ranToEnd);
}

void CompileCommand::finish(bool removeSource)
{
    m_runningNote.stop();
    if (removeSource && m_work.exists())
        QFile::remove(inputPath());
    m_busy.reset();
    // Posted: the window lets go of the command once the step that ended it has returned.
    QMetaObject::invokeMethod(this, &CompileCommand::ended, Qt::QueuedConnection);
}

QString CompileCommand::writeExecutable()
{
    const bool untitled = m_currentFileName.isEmpty();
    const QString target = untitled
        ? m_programFolder + QStringLiteral("bez_tytulu") + Platform::executableSuffix()
        : executablePathFor(m_currentFileName, Platform::executableSuffix());
    QString message = programCompiledNote(untitled);
    if (const QString reason = moveExecutable(compiledPath(), target); !reason.isEmpty())
        message += QStringLiteral("\nNie można zapisać pliku wykonywalnego: %1: %2").arg(target, reason);
    QFile::remove(compiledPath());
    return message;
}

QString CompileCommand::startProgram(ProgramLauncher &launcher, QString &reportFile)
{
    // A name of its own for this run: the terminal takes a moment to start it, and a compile
    // meanwhile replaces source.
    const QString link = m_work.nextRunLinkPath();
    // Beside the link, for the backtrace the terminal shows.
    m_work.writeFile(QFileInfo(ShownNames::filePathBeside(link)).fileName(), m_names.text());
    if (const QString reason = Platform::createHardLink(compiledPath(), link); !reason.isEmpty()) {
        QFile::remove(ShownNames::filePathBeside(link));
        return QStringLiteral("Nie można uruchomić programu: %1").arg(reason);
    }
    const QString report = m_work.runReportPath(link);
    const ProgramStart outcome = launcher.startReporting(link, programWorkingDirectory(m_currentFileName, m_programFolder),
                                                         programTitleFor(m_currentFileName), report);
    if (!outcome.started) {
        QFile::remove(link);
        QFile::remove(ShownNames::filePathBeside(link));
        return outcome.lines;
    }
    reportFile = report;
    return outcome.lines.isEmpty() ? programCompiledAndStartedNote()
                                   : programCompiledAndStartedNote() + QLatin1Char('\n') + outcome.lines;
}

QString CompileCommand::sourcePath() const
{
    return m_work.filePath(QStringLiteral("source.pas"));
}

QString CompileCommand::inputPath() const
{
    return m_unitName ? m_work.filePath(unitSourcePath(*m_unitName)) : sourcePath();
}

QString CompileCommand::compiledPath() const
{
    return m_work.filePath(QStringLiteral("source") + Platform::executableSuffix());
}
